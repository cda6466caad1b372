#pragma once

#include <mpv/client.h>

#include <QPointer>
#include <QQuickFramebufferObject>
#include <QSize>
#include <QSizeF>
#include <memory>

namespace tarvio::playback {

class MpvRenderItem;

// Carries what the render thread and mpv's threads report to the item on the UI thread. Shared
// by the item and its renderer; deleted on the UI thread after the last of them lets go, which
// the renderer does only after it freed its render context, so mpv never calls into a dead one.
class MpvRenderRelay : public QObject {
  Q_OBJECT
 public:
  explicit MpvRenderRelay(MpvRenderItem* item);

  static std::shared_ptr<MpvRenderRelay> create(MpvRenderItem* item);

  // Any thread.
  void postFrame();
  void postContextCreated(bool ok);
  void postFramebufferSize(QSize size);

 private:
  QPointer<MpvRenderItem> m_item;  // UI thread only
};

// Draws one libmpv player through the render interface into a framebuffer of the output size
// (narrowed to the picture's proportions); the item stretches it over its own rectangle, so the
// owner places and clips the item by its fit rule. Draws only in OpenGL windows. Its renderer
// owns the player's render context from the first frame until the item is gone.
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
  // None before the renderer tried; then whether the render context exists.
  bool renderContextCreated() const { return m_contextCreated; }

 signals:
  // The render context for the player exists (ok) or could not be made.
  void renderContextReady(bool ok);
  void framebufferSizeChanged(QSize size);

 protected:
  QSGNode* updatePaintNode(QSGNode* node, UpdatePaintNodeData* data) override;

 private:
  friend class MpvRenderRelay;

  std::shared_ptr<mpv_handle> m_core;
  QSize m_outputSize;
  QSizeF m_pictureSize;
  QSize m_framebufferSize;
  bool m_contextCreated = false;
  int m_generation = 0;
  std::shared_ptr<MpvRenderRelay> m_relay;
};

}  // namespace tarvio::playback
