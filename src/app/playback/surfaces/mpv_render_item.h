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
  int generation() const { return m_generation; }
  QSizeF pictureSize() const { return m_pictureSize; }
  QSize outputSize() const { return m_outputSize; }

  // The framebuffer the renderer made last (empty before).
  QSize framebufferSize() const { return m_framebufferSize; }
  // Whether the renderer draws from the core's render context yet.
  bool renderContextCreated() const { return m_contextCreated; }
  MpvVideoOutput& output() const { return *m_output; }

 signals:
  // The renderer draws from the core's render context (ok) or could not get it.
  void renderContextReady(bool ok);
  void framebufferSizeChanged(QSize size);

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
  int m_generation = 0;
  std::shared_ptr<MpvRenderRelay> m_relay;
};

}  // namespace tarvio::playback
