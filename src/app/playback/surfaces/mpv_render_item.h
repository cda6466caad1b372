#pragma once

#include <memory>

#include <mpv/client.h>

#include <QPointer>
#include <QQuickFramebufferObject>
#include <QSize>
#include <QSizeF>

namespace tarvio::playback {

class MpvRenderItem;
class MpvVideoOutput;

// Carries what the render thread and mpv's threads report to the item on the UI thread. Shared
// by the item and its renderer; deleted on the UI thread after the last of them lets go, which
// the renderer does only after it freed its render context, so mpv never calls into a dead one.
class MpvRenderRelay : public QObject {
  Q_OBJECT
 public:
  explicit MpvRenderRelay(MpvRenderItem* item);

  static std::shared_ptr<MpvRenderRelay> create(MpvRenderItem* item);

  // Any thread.
  void postContextCreated(bool ok);
  void postFramebufferSize(QSize size);
  void postFrameDrawn(bool drawn);

 private:
  QPointer<MpvRenderItem> m_item;  // UI thread only
};

// Draws one libmpv player through the render interface into a framebuffer of the output size
// (narrowed to the picture's proportions); the item stretches it over its own rectangle, so the
// owner places and clips the item by its fit rule. Draws only in OpenGL windows. Its renderer
// draws from the core's shared output (MpvVideoOutput), which holds the render context.
class MpvRenderItem : public QQuickFramebufferObject {
  Q_OBJECT
 public:
  MpvRenderItem(std::shared_ptr<mpv_handle> core, QSize outputSize, QQuickItem* parent = nullptr);
  ~MpvRenderItem() override;

  Renderer* createRenderer() const override;

  void setPictureSize(QSizeF size);
  // Asks for a fresh framebuffer on the next frame (a re-attach); the render context stays.
  void renew();
  // Keeps the frame drawn last: the engine's later output (a stopped player draws black) is
  // no longer drawn. For a disposed player whose picture stays until its owner lets it go.
  void freeze();
  bool frozen() const { return m_frozen; }
  int generation() const { return m_generation; }
  QSizeF pictureSize() const { return m_pictureSize; }
  QSize outputSize() const { return m_outputSize; }

  // The framebuffer the renderer made last (empty before).
  QSize framebufferSize() const { return m_framebufferSize; }
  // Whether the renderer draws from the core's render context yet.
  bool renderContextCreated() const { return m_contextCreated; }
  // The framebuffer holds a video frame: the last drawing had one (a fresh framebuffer, or the
  // engine's output while its video restarts, is black).
  bool frameDrawn() const { return m_frameDrawn; }
  MpvVideoOutput& output() const { return *m_output; }

 signals:
  // The renderer draws from the core's render context (ok) or could not get it.
  void renderContextReady(bool ok);
  void framebufferSizeChanged(QSize size);
  void frameDrawnChanged(bool drawn);

 protected:
  QSGNode* updatePaintNode(QSGNode* node, UpdatePaintNodeData* data) override;

 private:
  friend class MpvRenderRelay;

  std::shared_ptr<mpv_handle> m_core;
  std::shared_ptr<MpvVideoOutput> m_output;
  QSize m_outputSize;
  QSizeF m_pictureSize;
  QSize m_framebufferSize;
  bool m_contextCreated = false;
  bool m_frozen = false;
  bool m_frameDrawn = false;
  int m_generation = 0;
  std::shared_ptr<MpvRenderRelay> m_relay;
};

}  // namespace tarvio::playback
