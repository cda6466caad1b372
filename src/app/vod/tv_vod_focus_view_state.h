#pragma once

#include <functional>
#include <optional>

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QRectF>
#include <QtQml/qqmlregistration.h>

#include "ui/focus/tv_focus_node.h"

namespace tarvio::vod {

// What the movie and series grid and list share: one focus node for the whole view, the ring on
// the focused cell computed from the geometry the view reports, and the jumps that keep that
// cell in view. The view binds its geometry in and performs the jumps the state asks for; only
// the viewer's own scrolls (wheel, drag) pull focus into the view, never the state's jumps.
class TvVodFocusViewState : public QObject {
  Q_OBJECT
  QML_ANONYMOUS
  Q_PROPERTY(int focusedIndex READ focusedIndex WRITE setFocusedIndex NOTIFY inputsChanged)
  Q_PROPERTY(int itemCount READ itemCount WRITE setItemCount NOTIFY inputsChanged)
  Q_PROPERTY(bool tvLayout READ tvLayout WRITE setTvLayout NOTIFY inputsChanged)
  // The view's laid-out width (0: not laid out), its visible height and the height of all it
  // scrolls over, padding included.
  Q_PROPERTY(double boxWidth READ boxWidth WRITE setBoxWidth NOTIFY inputsChanged)
  Q_PROPERTY(double viewportHeight READ viewportHeight WRITE setViewportHeight NOTIFY inputsChanged)
  Q_PROPERTY(double contentExtent READ contentExtent WRITE setContentExtent NOTIFY inputsChanged)
  // The box whose window's frames the second reveal waits for; none: not attached.
  Q_PROPERTY(QQuickItem* box READ box WRITE setBox NOTIFY inputsChanged)
  Q_PROPERTY(
      tarvio::ui::TvFocusNode* focusNode READ focusNode WRITE setFocusNode NOTIFY inputsChanged)
  Q_PROPERTY(double offset READ offset NOTIFY offsetChanged)
  Q_PROPERTY(double padding READ padding NOTIFY inputsChanged)
  Q_PROPERTY(double spacing READ spacing NOTIFY inputsChanged)
  Q_PROPERTY(bool hasRing READ hasRing NOTIFY ringChanged)
  Q_PROPERTY(QRectF ringRect READ ringRect NOTIFY ringChanged)

 public:
  using AfterFrame = std::function<void(std::function<void()> step)>;

  explicit TvVodFocusViewState(QObject* parent = nullptr);

  int focusedIndex() const { return m_focusedIndex; }
  void setFocusedIndex(int index);
  int itemCount() const { return m_itemCount; }
  void setItemCount(int count);
  bool tvLayout() const { return m_tvLayout; }
  void setTvLayout(bool tv);
  double boxWidth() const { return m_boxWidth; }
  void setBoxWidth(double width);
  double viewportHeight() const { return m_viewportHeight; }
  void setViewportHeight(double height);
  double contentExtent() const { return m_contentExtent; }
  void setContentExtent(double extent);
  QQuickItem* box() const { return m_box; }
  void setBox(QQuickItem* box);
  ui::TvFocusNode* focusNode() const { return m_focusNode; }
  void setFocusNode(ui::TvFocusNode* node);

  double offset() const { return m_offset; }
  double maxExtent() const;
  virtual double padding() const = 0;
  virtual double spacing() const = 0;
  bool hasRing() const { return m_ring.has_value(); }
  QRectF ringRect() const { return m_ring.value_or(QRectF()); }
  bool attached() const { return m_attached; }
  // Tests attach without a box.
  void setAttachedForTesting(bool attached);
  void setAfterFrameForTesting(AfterFrame afterFrame) { m_afterFrame = std::move(afterFrame); }

  // After the screen moved the focused index or brought focus here: focus, the jump, and both
  // again after the next frame.
  Q_INVOKABLE void revealFocusedCell();
  // The view's offset changed, by the state's jump or by the viewer.
  Q_INVOKABLE void scrolled(double offset);
  // The viewer scrolled (wheel, drag): focus comes into the view.
  Q_INVOKABLE void viewerScrolled();
  // A jump that is the screen's (restore, back to the top): never pulls focus.
  void jumpTo(double offset);
  // The jump that brings the focused cell into view; none when it shows already.
  virtual std::optional<double> scrollTarget() const = 0;

 signals:
  void inputsChanged();
  void offsetChanged();
  void ringChanged();
  // The view moves its content to `offset` at once (no animation).
  void jumpRequested(double offset);

 protected:
  virtual std::optional<QRectF> ringFor() const = 0;
  // Clamps and skips a jump of half a pixel or less.
  std::optional<double> settle(double target) const;

 private:
  void syncRing();
  void scrollToFocused();
  void afterFrame(std::function<void()> step);

  int m_focusedIndex = 0;
  int m_itemCount = 0;
  bool m_tvLayout = true;
  double m_boxWidth = 0;
  double m_viewportHeight = 0;
  double m_contentExtent = 0;
  double m_offset = 0;
  bool m_attached = false;
  QPointer<QQuickItem> m_box;
  QPointer<ui::TvFocusNode> m_focusNode;
  std::optional<QRectF> m_ring{};
  AfterFrame m_afterFrame;
};

}  // namespace tarvio::vod
