#include "playback/surfaces/mpv_video_output.h"

#include <algorithm>
#include <map>
#include <utility>

#include <mpv/render_gl.h>

#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>
#include <QQuickWindow>
#include <QTimer>

#include "playback/surfaces/mpv_render_item.h"
#include "playback/surfaces/surface_player.h"
#include "playback/surfaces/surfaces_log.h"

namespace tarvio::playback {

namespace {

// A hand-over or switch-off that never completes (a hung engine) still frees the old drawing.
constexpr int kRetiredLimitMs = 2000;

// Render thread, OpenGL context current.
void* glProcAddress(void*, const char* name) {
  QOpenGLContext* context = QOpenGLContext::currentContext();
  return context ? reinterpret_cast<void*>(context->getProcAddress(name)) : nullptr;
}

// UI thread. The core's address is the key; an entry counts only while its core lives.
std::map<const mpv_handle*, std::weak_ptr<MpvVideoOutput>>& outputs() {
  static std::map<const mpv_handle*, std::weak_ptr<MpvVideoOutput>> map;
  return map;
}

}  // namespace

std::shared_ptr<MpvVideoOutput> MpvVideoOutput::of(const std::shared_ptr<mpv_handle>& core) {
  auto& map = outputs();
  std::erase_if(map, [](const auto& entry) { return entry.second.expired(); });
  if (auto existing = map[core.get()].lock(); existing && existing->m_core.lock() == core) {
    return existing;
  }
  // deleteLater: the last holder may be a renderer on the render thread.
  std::shared_ptr<MpvVideoOutput> output(new MpvVideoOutput(core),
                                         [](MpvVideoOutput* o) { o->deleteLater(); });
  map[core.get()] = output;
  return output;
}

MpvVideoOutput::MpvVideoOutput(std::weak_ptr<mpv_handle> core) : m_core(std::move(core)) {}

MpvVideoOutput::~MpvVideoOutput() = default;

void MpvVideoOutput::addDrawing(MpvRenderItem* item) {
  m_drawings.append(item);
  ++m_generation;
}

void MpvVideoOutput::forget(MpvRenderItem* item) {
  m_drawings.removeAll(item);
  m_retired.removeAll(item);
}

void MpvVideoOutput::retire(MpvRenderItem* item, SurfacePlayer* player) {
  m_drawings.removeAll(item);
  QQuickWindow* window = item->window();
  QQuickItem* content = window ? window->contentItem() : nullptr;
  if (!content || !item->renderContextCreated()) {
    // Never drew (or its window is going): nothing to hand over. Drawings retired before may
    // have waited for this one to take over: they are settled again.
    delete item;
    if (player) m_switchOffPlayer = player;
    queueSettle();
    return;
  }
  // Kept in its window, invisible (the scene graph then draws it no more), so the render context
  // stays for a newer drawing of the core.
  item->setParent(content);
  item->setParentItem(content);
  item->setOpacity(0);
  item->setSize(item->size().expandedTo({1, 1}));
  item->setVisible(true);
  m_retired.append(item);
  if (player) m_switchOffPlayer = player;
  QTimer::singleShot(kRetiredLimitMs, this, [this, item = QPointer<MpvRenderItem>(item)] {
    if (item && m_retired.contains(item)) {
      qCInfo(lcVideoSurface) << "video output hand-over took too long; dropping the old drawing";
      deleteRetired();
    }
  });
  // Settled on the next turn of the loop: a surface that replaces this one may be built yet.
  queueSettle();
}

void MpvVideoOutput::queueSettle() {
  if (m_settleQueued || m_retired.isEmpty()) return;
  m_settleQueued = true;
  QMetaObject::invokeMethod(this, &MpvVideoOutput::settleRetired, Qt::QueuedConnection);
}

void MpvVideoOutput::drawingStarted(MpvRenderItem* item) {
  if (m_drawings.contains(item) && !m_retired.isEmpty()) settleRetired();
}

void MpvVideoOutput::settleRetired() {
  m_settleQueued = false;
  if (m_retired.isEmpty()) return;
  QList<MpvRenderItem*> live;
  // Only a drawing in a window can take the context over.
  for (const auto& drawing : m_drawings) {
    if (drawing && drawing->window()) live.append(drawing);
  }
  if (!live.isEmpty()) {
    const QQuickWindow* retiredWindow = m_retired.front() ? m_retired.front()->window() : nullptr;
    const bool handedOver = std::any_of(live.begin(), live.end(),
                                        [](MpvRenderItem* d) { return d->renderContextCreated(); });
    // A drawing in another window cannot share the context: the old one has to go first.
    const bool elsewhere = std::any_of(
        live.begin(), live.end(), [&](MpvRenderItem* d) { return d->window() != retiredWindow; });
    if (handedOver || elsewhere) deleteRetired();
    return;
  }
  SurfacePlayer* player = m_switchOffPlayer;
  if (!player) {
    deleteRetired();
    return;
  }
  // The last surface went: video off first (asynchronously), the render context after.
  const quint64 generation = m_generation;
  QPointer<MpvVideoOutput> self(this);
  player->disableVideoOutput([self, generation] {
    if (self && self->m_generation == generation) self->deleteRetired();
  });
}

void MpvVideoOutput::deleteRetired() {
  const auto retired = std::exchange(m_retired, {});
  for (const auto& item : retired) delete item.data();
}

void MpvVideoOutput::updateAll() {
  for (const auto& item : m_drawings) {
    if (item) item->update();
  }
  for (const auto& item : m_retired) {
    if (item) item->update();
  }
}

void MpvVideoOutput::onUpdate(void* self) {
  auto* output = static_cast<MpvVideoOutput*>(self);
  QMetaObject::invokeMethod(output, &MpvVideoOutput::updateAll, Qt::QueuedConnection);
}

mpv_render_context* MpvVideoOutput::acquire(const void* renderer, mpv_handle* core) {
  std::lock_guard lock(m_lock);
  QOpenGLContext* gl = QOpenGLContext::currentContext();
  if (m_context) {
    if (gl == m_glContext || QOpenGLContext::areSharing(gl, m_glContext)) {
      m_renderers.insert(renderer);
      return m_context;
    }
    m_someoneWaits = true;
    return nullptr;
  }
  mpv_opengl_init_params glInit{&glProcAddress, nullptr};
  char apiType[] = MPV_RENDER_API_TYPE_OPENGL;
  mpv_render_param params[] = {
      {MPV_RENDER_PARAM_API_TYPE, apiType},
      {MPV_RENDER_PARAM_OPENGL_INIT_PARAMS, &glInit},
      {MPV_RENDER_PARAM_INVALID, nullptr},
  };
  const int rc = mpv_render_context_create(&m_context, core, params);
  if (rc < 0) {
    m_context = nullptr;
    m_someoneWaits = true;
    qCWarning(lcVideoSurface) << "render context not created:" << mpv_error_string(rc);
    return nullptr;
  }
  m_glContext = gl;
  m_restartPending = true;
  m_renderers.insert(renderer);
  mpv_render_context_set_update_callback(m_context, &MpvVideoOutput::onUpdate, this);
  return m_context;
}

void MpvVideoOutput::drawPendingFrame() {
  // A frame the engine handed over waits to be drawn, and the engine's output waits for it (up
  // to 200 ms) before it can stop; freeing the context waits for that stop. A transparent
  // drawing is never drawn, so the frame goes into a scratch framebuffer here.
  QOpenGLContext* context = QOpenGLContext::currentContext();
  if (!context) return;
  QOpenGLFunctions* gl = context->functions();
  GLint bound = 0;
  gl->glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
  QOpenGLFramebufferObject scratch(1, 1);
  if (!scratch.isValid()) return;
  mpv_opengl_fbo fbo{static_cast<int>(scratch.handle()), 1, 1, 0};
  int blockForTargetTime = 0;
  mpv_render_param params[] = {
      {MPV_RENDER_PARAM_OPENGL_FBO, &fbo},
      {MPV_RENDER_PARAM_BLOCK_FOR_TARGET_TIME, &blockForTargetTime},
      {MPV_RENDER_PARAM_INVALID, nullptr},
  };
  mpv_render_context_render(m_context, params);
  gl->glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(bound));
}

void MpvVideoOutput::release(const void* renderer) {
  std::lock_guard lock(m_lock);
  if (m_renderers.erase(renderer) == 0 || !m_renderers.empty() || !m_context) return;
  mpv_render_context_set_update_callback(m_context, nullptr, nullptr);
  drawPendingFrame();
  mpv_render_context_free(m_context);
  m_context = nullptr;
  m_glContext = nullptr;
  if (std::exchange(m_someoneWaits, false)) {
    QMetaObject::invokeMethod(this, &MpvVideoOutput::updateAll, Qt::QueuedConnection);
  }
}

}  // namespace tarvio::playback
