#pragma once

#include <optional>

#include <QString>
#include <QStringList>

namespace tarvio::ui {
class AppStrings;
}

namespace tarvio::settings {

// The sections of the settings page: the chips' order and labels, the block each section
// starts at and the control a jump to it focuses, and the rules of one jump attempt.
class SettingsSections {
 public:
  // The retries' waits (after the first attempt): a frame, then 40 ms, then 80 ms.
  static constexpr int kLastAttempt = 24;
  static constexpr int kNextFrame = 0;
  static constexpr int kStop = -1;
  static constexpr double kAlignment = 0.05;
  static constexpr double kMinOffset = 8;     // a lower offset means a layout not done yet
  static constexpr int kLateAttempt = 19;     // from here on any offset is taken
  static constexpr double kJumpDistance = 2;  // nearer than this the list jumps
  static constexpr int kAnimationMs = 320;
  static constexpr int kSettleMs = 280;

  // The chip ids in the bar's order; the narrow bar has "mobile" second.
  static QStringList chipIds(bool narrow);
  static QString chipLabel(const QString& id, bool narrow, const ui::AppStrings& strings);
  // The objectName of the block that starts the section; none for an id no layout has (the
  // narrow layout alone has "mobile").
  static std::optional<QString> anchorName(const QString& id, bool narrow);
  // The focus node's label a jump with focus moves to; none for "language" and unknown ids.
  static std::optional<QString> focusTarget(const QString& id);

  // How long to wait before the attempt after `attempt`: kNextFrame, a delay in ms, or kStop.
  static int retryDelayMs(int attempt);

  // What one attempt does with the list as it is laid out now.
  struct Layout {
    bool anchorPlaced = false;  // built, laid out, and the list has a viewport
    double anchorTop = 0;       // in the list's content
    double anchorHeight = 0;
    double viewport = 0;
    double maxExtent = 0;
    double position = 0;
  };
  enum class Move { Retry, Jump, Animate };
  struct Step {
    Move move = Move::Retry;
    double offset = 0;
  };
  static Step plan(const QString& id, int attempt, const Layout& layout);
  // The offset that shows the anchor at the alignment, clamped to the scroll range.
  static double alignedOffset(const Layout& layout);
};

}  // namespace tarvio::settings
