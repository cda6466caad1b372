#include "playback/surfaces/mpv_render_item.h"

#include <mpv/render_gl.h>

#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>
#include <QQuickWindow>
#include <QSGRendererInterface>

#include "playback/surfaces/mpv_video_output.h"
#include "playback/surfaces/surface_configuration.h"
#include "playback/surfaces/surfaces_log.h"

namespace tarvio::playback {

namespace {

class MpvRenderer : public QQuickFramebufferObject::Renderer {
 public:
  MpvRenderer(std::shared_ptr<mpv_handle> core, std::shared_ptr<MpvVideoOutput> output,
              std::shared_ptr<MpvRenderRelay> relay, QSize outputSize, QSizeF pictureSize,
              int generation)
      : m_core(std::move(core)),
        m_output(std::move(output)),
        m_relay(std::move(relay)),
        m_outputSize(outputSize),
        m_pictureSize(pictureSize),
        m_generation(generation) {}

  // Render thread, GL context current: the scene graph deletes its nodes only so.
  ~MpvRenderer() override {
    m_output->release(this);
    m_output.reset();
    m_core.reset();
    m_relay.reset();
  }

  // Render thread, GL context current.
  QOpenGLFramebufferObject* createFramebufferObject(const QSize&) override {
    if (!m_context) acquire();
    const QSize size = outputFramebufferSize(m_outputSize, m_pictureSize);
    QOpenGLFramebufferObjectFormat format;
    format.setAttachment(QOpenGLFramebufferObject::NoAttachment);
    m_relay->postFramebufferSize(size);
    return new QOpenGLFramebufferObject(size, format);
  }

  // Render thread, UI thread blocked.
  void synchronize(QQuickFramebufferObject* item) override {
    const auto* mpvItem = static_cast<MpvRenderItem*>(item);
    m_frozen = mpvItem->frozen();
    // A frozen drawing keeps its framebuffer, and with it the last frame.
    if (m_frozen) return;
    const QSizeF picture = mpvItem->pictureSize();
    const bool renewed = mpvItem->generation() != m_generation;
    const bool resized = outputFramebufferSize(m_outputSize, picture) !=
                         outputFramebufferSize(m_outputSize, m_pictureSize);
    m_pictureSize = picture;
    m_generation = mpvItem->generation();
    if (renewed || resized) {
      invalidateFramebufferObject();
      reportFrame(false);
    }
  }

  // Render thread, GL context current, our framebuffer bound.
  void render() override {
    if (m_frozen) return;
    QOpenGLFramebufferObject* target = framebufferObject();
    if (!m_context) acquire();
    if (!m_context || !target) {
      QOpenGLFunctions* gl = QOpenGLContext::currentContext()->functions();
      gl->glClearColor(0, 0, 0, 1);
      gl->glClear(GL_COLOR_BUFFER_BIT);
      reportFrame(false);
      return;
    }
    mpv_render_context_update(m_context);
    mpv_render_frame_info next{};
    const bool present =
        mpv_render_context_get_info(m_context, {MPV_RENDER_PARAM_NEXT_FRAME_INFO, &next}) >= 0 &&
        (next.flags & MPV_RENDER_FRAME_INFO_PRESENT) != 0;
    mpv_opengl_fbo fbo{static_cast<int>(target->handle()), target->width(), target->height(), 0};
    int flipY = 0;
    // The engine's output thread already paces the frames: waiting here for a frame's display
    // time would hold the render thread, and with it the UI thread at the next sync.
    int blockForTargetTime = 0;
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_OPENGL_FBO, &fbo},
        {MPV_RENDER_PARAM_FLIP_Y, &flipY},
        {MPV_RENDER_PARAM_BLOCK_FOR_TARGET_TIME, &blockForTargetTime},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    mpv_render_context_render(m_context, params);
    reportFrame(present);
  }

 private:
  // Render thread. Tells the item whether the framebuffer now holds a video frame.
  void reportFrame(bool drawn) {
    if (drawn == m_frameDrawn) return;
    m_frameDrawn = drawn;
    m_relay->postFrameDrawn(drawn);
  }

  // Render thread, GL context current. Without the context (another window holds it) this
  // drawing stays black; the output asks it to draw again when the context is freed.
  void acquire() {
    m_context = m_output->acquire(this, m_core.get());
    if (m_context) m_relay->postContextCreated(true);
  }

  std::shared_ptr<mpv_handle> m_core;  // kept so the core outlives the render context
  std::shared_ptr<MpvVideoOutput> m_output;
  std::shared_ptr<MpvRenderRelay> m_relay;
  QSize m_outputSize;
  QSizeF m_pictureSize;
  int m_generation = 0;
  bool m_frozen = false;
  bool m_frameDrawn = false;
  mpv_render_context* m_context = nullptr;  // the output's; never freed here
};

}  // namespace

MpvRenderRelay::MpvRenderRelay(MpvRenderItem* item) : m_item(item) {}

std::shared_ptr<MpvRenderRelay> MpvRenderRelay::create(MpvRenderItem* item) {
  // deleteLater: the last owner may be the render thread.
  return std::shared_ptr<MpvRenderRelay>(new MpvRenderRelay(item),
                                         [](MpvRenderRelay* relay) { relay->deleteLater(); });
}

void MpvRenderRelay::postContextCreated(bool ok) {
  QMetaObject::invokeMethod(
      this,
      [this, ok] {
        // Every new renderer (a rebuilt scene graph) asks for video again.
        if (!m_item) return;
        m_item->m_contextCreated = ok;
        if (ok) m_item->m_output->drawingStarted(m_item);
        if (m_item) emit m_item->renderContextReady(ok);
      },
      Qt::QueuedConnection);
}

void MpvRenderRelay::postFramebufferSize(QSize size) {
  QMetaObject::invokeMethod(
      this,
      [this, size] {
        if (!m_item || m_item->m_framebufferSize == size) return;
        m_item->m_framebufferSize = size;
        emit m_item->framebufferSizeChanged(size);
      },
      Qt::QueuedConnection);
}

void MpvRenderRelay::postFrameDrawn(bool drawn) {
  QMetaObject::invokeMethod(
      this,
      [this, drawn] {
        if (!m_item || m_item->m_frameDrawn == drawn) return;
        m_item->m_frameDrawn = drawn;
        emit m_item->frameDrawnChanged(drawn);
      },
      Qt::QueuedConnection);
}

MpvRenderItem::MpvRenderItem(std::shared_ptr<mpv_handle> core, QSize outputSize, QQuickItem* parent)
    : QQuickFramebufferObject(parent),
      m_core(std::move(core)),
      m_output(MpvVideoOutput::of(m_core)),
      m_outputSize(outputSize),
      m_relay(MpvRenderRelay::create(this)) {
  setTextureFollowsItemSize(false);
  m_output->addDrawing(this);
}

MpvRenderItem::~MpvRenderItem() { m_output->forget(this); }

QQuickFramebufferObject::Renderer* MpvRenderItem::createRenderer() const {
  return new MpvRenderer(m_core, m_output, m_relay, m_outputSize, m_pictureSize, m_generation);
}

void MpvRenderItem::setPictureSize(QSizeF size) {
  if (size == m_pictureSize) return;
  m_pictureSize = size;
  update();
}

void MpvRenderItem::freeze() { m_frozen = true; }

void MpvRenderItem::renew() {
  ++m_generation;
  update();
}

QSGNode* MpvRenderItem::updatePaintNode(QSGNode* node, UpdatePaintNodeData* data) {
  // The render interface needs OpenGL; other scene graphs (the software one of the offscreen
  // tests) show the owner's black instead.
  if (!node &&
      (!window() || window()->rendererInterface()->graphicsApi() != QSGRendererInterface::OpenGL)) {
    return nullptr;
  }
  return QQuickFramebufferObject::updatePaintNode(node, data);
}

}  // namespace tarvio::playback
