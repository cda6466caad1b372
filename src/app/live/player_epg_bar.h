#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include <QDateTime>
#include <QObject>
#include <QSizeF>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "data/records/live_stream.h"
#include "live/epg_bar_chip.h"
#include "live/live_frames.h"
#include "live/player_fullscreen_epg_bar.h"
#include "live/player_now_program_details.h"
#include "support/state/subscription.h"
#include "support/time/clock.h"
#include "ui/models/record_list_model.h"

namespace tarvio::support::state {
class ProviderContainer;
}

namespace tarvio::live {

// The live player's guide bar and the panel of the programme on air: gathers now and next, the
// channel's family and tiers, the route and its latency, the archive and the transparency from
// the providers, and hands QML the texts of PlayerFullscreenEpgBar. Rebuilt whenever one of the
// providers changes, on every channel, size or codec change and on the clock's 30 s tick while
// shown. UI thread only.
class PlayerEpgBar : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(PlayerEpgBarValues)
  QML_UNCREATABLE("Owned by the live player's view model")
  Q_PROPERTY(bool hasChannel READ hasChannel NOTIFY changed)
  Q_PROPERTY(double backdropOpacity READ backdropOpacity NOTIFY changed)
  Q_PROPERTY(bool compact READ compact NOTIFY changed)
  Q_PROPERTY(int logoSize READ logoSize NOTIFY changed)
  Q_PROPERTY(int bottomMargin READ bottomMargin NOTIFY changed)
  Q_PROPERTY(QString logoUrl READ logoUrl NOTIFY changed)
  Q_PROPERTY(QString channelNumber READ channelNumber NOTIFY changed)
  Q_PROPERTY(QString resolution READ resolution NOTIFY changed)
  Q_PROPERTY(QString audioLabel READ audioLabel NOTIFY changed)
  Q_PROPERTY(QString nowTitle READ nowTitle NOTIFY changed)
  Q_PROPERTY(QString nowExtra READ nowExtra NOTIFY changed)
  Q_PROPERTY(QString nextTitle READ nextTitle NOTIFY changed)
  Q_PROPERTY(QString nextExtra READ nextExtra NOTIFY changed)
  Q_PROPERTY(bool showProgress READ showProgress NOTIFY changed)
  Q_PROPERTY(double progress READ progress NOTIFY changed)
  Q_PROPERTY(QString elapsedText READ elapsedText NOTIFY changed)
  Q_PROPERTY(QString remainingText READ remainingText NOTIFY changed)
  Q_PROPERTY(QString clock READ clock NOTIFY changed)
  Q_PROPERTY(QColor nowLabelColor READ nowLabelColor CONSTANT)
  Q_PROPERTY(QColor nextLabelColor READ nextLabelColor CONSTANT)
  Q_PROPERTY(QColor progressColor READ progressColor CONSTANT)
  Q_PROPERTY(tarvio::ui::RecordListModelBase* chips READ chips CONSTANT)
  Q_PROPERTY(tarvio::live::PlayerNowProgramDetails details READ details NOTIFY changed)

 public:
  static constexpr std::chrono::milliseconds kClockTick{30000};
  static constexpr int kSideMargin = 18;
  static constexpr int kWideBottomMargin = 16;

  // `wallClock` gives the clock's time and the programmes' progress; the tick runs on `timers`.
  PlayerEpgBar(support::state::ProviderContainer* container, const support::Clock& wallClock,
               OneShotTimers timers, QObject* parent = nullptr);
  ~PlayerEpgBar() override;

  // The container it reads, when it came after the bar was made.
  void setContainer(support::state::ProviderContainer& container);

  // The list row watched and the stream playing (a quality variant of it, or itself); none: no
  // bar.
  void setChannel(std::optional<data::LiveStream> channel, std::optional<data::LiveStream> playing);
  void setVideoSize(std::optional<QSizeF> size);
  void setAudioCodecText(std::optional<QString> text);
  void setWindow(double width, double height);
  // The clock ticks only while the bar shows.
  void setShown(bool shown);

  // The bar's inputs as the providers give them now.
  static PlayerFullscreenEpgBar::Inputs gather(support::state::ProviderContainer& container,
                                               const data::LiveStream& channel,
                                               const data::LiveStream& playing,
                                               std::optional<QSizeF> videoSize,
                                               std::optional<QString> audioCodecText);
  // The preview's percentage while one runs, else the stored one.
  static std::int64_t barTransparencyPercent(support::state::ProviderContainer& container);
  static std::int64_t detailsTransparencyPercent(support::state::ProviderContainer& container);

  const PlayerFullscreenEpgBar::Inputs& inputs() const { return m_inputs; }
  bool hasChannel() const { return m_channel.has_value(); }
  double backdropOpacity() const { return m_backdropOpacity; }
  bool compact() const { return PlayerFullscreenEpgBar::isCompact(m_width, m_height); }
  int logoSize() const { return PlayerFullscreenEpgBar::logoSize(compact()); }
  int bottomMargin() const { return m_width >= 720 ? kWideBottomMargin : 0; }
  QString logoUrl() const { return m_inputs.logoUrl; }
  QString channelNumber() const { return QString::number(m_inputs.channelId); }
  QString resolution() const;
  QString audioLabel() const;
  QString nowTitle() const;
  QString nowExtra() const;
  QString nextTitle() const;
  QString nextExtra() const;
  bool showProgress() const;
  double progress() const;
  QString elapsedText() const;
  QString remainingText() const;
  QString clock() const;
  QDateTime clockTime() const { return m_clockTime; }
  static QColor nowLabelColor() { return PlayerFullscreenEpgBar::nowLabelColor(); }
  static QColor nextLabelColor() { return PlayerFullscreenEpgBar::nextLabelColor(); }
  static QColor progressColor() { return PlayerFullscreenEpgBar::progressColor(); }
  ui::RecordListModelBase* chips() { return &m_chips; }
  const std::vector<EpgBarChip>& chipRows() const { return m_chips.rows(); }
  PlayerNowProgramDetails details() const { return m_details; }

 signals:
  void changed();

 private:
  void rebuild();
  void armTick();
  std::int64_t nowSecs() const { return m_wallClock.nowMs() / 1000; }
  const data::EpgEntry* now() const {
    return m_inputs.nowProgram ? &*m_inputs.nowProgram : nullptr;
  }

  support::state::ProviderContainer* m_container;
  const support::Clock& m_wallClock;
  OneShotTimers m_timers;
  std::shared_ptr<void> m_tick;
  std::vector<support::state::Subscription> m_subscriptions;
  std::optional<data::LiveStream> m_channel;
  std::optional<data::LiveStream> m_playing;
  std::optional<QSizeF> m_videoSize;
  std::optional<QString> m_audioCodecText;
  double m_width = 0;
  double m_height = 0;
  bool m_shown = false;
  QDateTime m_clockTime;
  PlayerFullscreenEpgBar::Inputs m_inputs;
  double m_backdropOpacity = 0;
  PlayerNowProgramDetails m_details;
  ui::RecordListModel<EpgBarChip> m_chips;
};

}  // namespace tarvio::live
