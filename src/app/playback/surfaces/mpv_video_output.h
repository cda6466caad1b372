#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <set>

#include <mpv/client.h>
#include <mpv/render.h>

#include <QList>
#include <QObject>
#include <QPointer>

class QOpenGLContext;

namespace tarvio::playback {

class MpvRenderItem;
class SurfacePlayer;

// The one video output of a libmpv core, shared by every drawing (MpvRenderItem) of it. The
// engine allows one render context per core and closes its video output whenever that context
// is freed, so the context belongs here, not to a drawing: every renderer in the OpenGL context
// that made it draws from it, and it is freed only when the last of them goes. A drawing whose
// surface goes keeps drawing, hidden, until a newer drawing of the core draws (a hand-over) or
// the engine has switched its video off (the last surface went), so the engine never waits for
// a frame nobody renders. Renderers of another OpenGL context wait and try again whenever the
// context is freed.
class MpvVideoOutput : public QObject {
  Q_OBJECT
 public:
  // UI thread: the output of that core, made on first use.
  static std::shared_ptr<MpvVideoOutput> of(const std::shared_ptr<mpv_handle>& core);
  ~MpvVideoOutput() override;

  // UI thread. A new drawing; a switch-off not yet under way is called off.
  void addDrawing(MpvRenderItem* item);
  // UI thread. The drawing's surface let go of it: the output takes it over (it keeps drawing,
  // invisible, in its window) and deletes it once it is no longer needed. `player` switches the
  // video off when no other drawing is left.
  void retire(MpvRenderItem* item, SurfacePlayer* player);
  // UI thread. The item is being deleted.
  void forget(MpvRenderItem* item);
  // UI thread. The item's renderer draws from the render context now.
  void drawingStarted(MpvRenderItem* item);

  // Render thread, OpenGL context current. The render context for this renderer, made when
  // none exists; none while another OpenGL context holds it (the renderer is asked to draw
  // again when that one is freed).
  mpv_render_context* acquire(const void* renderer, mpv_handle* core);
  // Render thread, OpenGL context current. The renderer is gone; the last one of the holding
  // OpenGL context frees the render context.
  void release(const void* renderer);

  // UI thread. Set when a render context is made: the engine cannot have a running video output
  // on it yet (a freed context closed the last one), so the next switch-on selects the video
  // track anew; cleared once that happened. Without it a switch-on only asks for video, so an
  // output that is running or still starting is never restarted.
  bool restartPending() const { return m_restartPending.load(); }
  void restartDone() { m_restartPending = false; }

  // Drawings that are kept only until the hand-over or the switch-off (tests).
  int retiredCount() const { return static_cast<int>(m_retired.size()); }

 private:
  explicit MpvVideoOutput(std::weak_ptr<mpv_handle> core);
  static void onUpdate(void* self);
  // Render thread, OpenGL context current, m_lock held.
  void drawPendingFrame();
  void updateAll();
  void queueSettle();
  void settleRetired();
  void deleteRetired();

  // Not held: the drawings and renderers hold the core, so it outlives the render context.
  std::weak_ptr<mpv_handle> m_core;

  // Render-thread state, shared with the UI thread's posts.
  std::mutex m_lock;
  mpv_render_context* m_context = nullptr;
  QOpenGLContext* m_glContext = nullptr;
  std::set<const void*> m_renderers;
  bool m_someoneWaits = false;
  std::atomic<bool> m_restartPending = false;

  // UI thread.
  QList<QPointer<MpvRenderItem>> m_drawings;
  QList<QPointer<MpvRenderItem>> m_retired;
  QPointer<SurfacePlayer> m_switchOffPlayer;
  quint64 m_generation = 0;  // a new drawing calls off any switch-off still under way
  bool m_settleQueued = false;
};

}  // namespace tarvio::playback
