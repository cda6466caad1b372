#pragma once

#include <cstdint>
#include <optional>

#include <QCoro/QCoroFwd>

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "frame/common/scoped_view_model.h"
#include "offline/offline_download_item.h"
#include "offline/offline_download_texts.h"
#include "offline/offline_live_redraw.h"
#include "support/state/subscription.h"

namespace tarvio::support::state {
class ProviderContainer;
}

namespace tarvio::offline {

// The save-offline control of one movie or episode: what it shows follows the title's job of the
// signed-in account (nothing while the feature flag or the job loads or fails); a start passes
// the parental gate ("offline_download:<id>" with the movie's flag and category,
// "offline_episode:<id>" with the series' flag), is busy until the enqueue returns and tells its
// outcome unless the control has gone. The progress controls read the job and, about ten times
// a second at most, the live map.
// UI thread only.
class OfflineTitleDownloadViewModel : public tarvio::frame::ScopedViewModel {
  Q_OBJECT
  QML_ELEMENT
  // The title, as its page knows it.
  Q_PROPERTY(bool episode MEMBER m_episode NOTIFY inputChanged)
  Q_PROPERTY(double contentId MEMBER m_contentId NOTIFY inputChanged)
  Q_PROPERTY(QString name MEMBER m_name NOTIFY inputChanged)
  Q_PROPERTY(QString extension MEMBER m_extension NOTIFY inputChanged)
  Q_PROPERTY(QString poster MEMBER m_poster NOTIFY inputChanged)
  Q_PROPERTY(bool adult MEMBER m_adult NOTIFY inputChanged)
  Q_PROPERTY(QString categoryName MEMBER m_categoryName NOTIFY inputChanged)
  Q_PROPERTY(double seriesId MEMBER m_seriesId NOTIFY inputChanged)
  Q_PROPERTY(QString seriesName MEMBER m_seriesName NOTIFY inputChanged)
  Q_PROPERTY(int seasonNumber MEMBER m_season NOTIFY inputChanged)
  Q_PROPERTY(int episodeNumber MEMBER m_number NOTIFY inputChanged)

  Q_PROPERTY(Mode mode READ mode NOTIFY changed)
  Q_PROPERTY(bool busy READ busy NOTIFY changed)
  Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
  // The progress controls.
  Q_PROPERTY(QString progressStatus READ progressStatus NOTIFY changed)
  Q_PROPERTY(double progress READ progress NOTIFY changed)
  Q_PROPERTY(QString sizeRow READ sizeRow NOTIFY changed)
  Q_PROPERTY(QString speed READ speed NOTIFY changed)
  Q_PROPERTY(bool canPause READ canPause NOTIFY changed)
  Q_PROPERTY(bool canResume READ canResume NOTIFY changed)
  // The saved mark's green, the same in every theme.
  Q_PROPERTY(QColor savedColor READ savedColor CONSTANT)

 public:
  // Hidden: nothing shows; Start: the save button; Progress: the progress controls; Saved.
  enum class Mode { Hidden, Start, Progress, Saved };
  Q_ENUM(Mode)

  explicit OfflineTitleDownloadViewModel(QObject* parent = nullptr);
  explicit OfflineTitleDownloadViewModel(support::state::ProviderContainer& container,
                                         QObject* parent = nullptr);
  ~OfflineTitleDownloadViewModel() override;

  Mode mode() const { return m_mode; }
  bool busy() const { return m_busy; }
  // A failed movie's stored error (an episode shows none).
  QString errorText() const;
  QString progressStatus() const { return m_display.status; }
  // 0..1; below 0 while it runs without a value.
  double progress() const { return m_display.percent > 0 ? m_display.percent / 100.0 : -1.0; }
  // "0 KB / 1 KB", empty without a total.
  QString sizeRow() const;
  QString speed() const { return m_display.speed; }
  bool canPause() const { return m_display.canPause; }
  bool canResume() const { return m_display.canResume; }
  static QColor savedColor() { return QColor(0x66, 0xBB, 0x6A); }

  // From the C++ side: the title to follow.
  void setTitle(bool episode, std::int64_t contentId);
  // The least spacing of redraws from the live map (tests set 0).
  void setLiveIntervalMs(int ms) { m_liveRedraw.setIntervalMs(ms); }

  Q_INVOKABLE void start();
  Q_INVOKABLE void pause();
  Q_INVOKABLE void resume();
  Q_INVOKABLE void cancel();
  Q_INVOKABLE void openDownloads();
  // The control goes: nothing it started tells anything any more.
  Q_INVOKABLE void close();

 signals:
  void inputChanged();
  void changed();

 private:
  using Self = QPointer<OfflineTitleDownloadViewModel>;

  void servicesArrived(support::state::ProviderContainer& container) override;
  void attach();
  void refresh();
  bool present() const { return !m_closed; }
  static QCoro::Task<void> startDownload(Self self);

  support::state::ProviderContainer* m_container = nullptr;
  support::state::Subscription m_flagSub;
  support::state::Subscription m_itemSub;
  OfflineLiveRedraw m_liveRedraw{[this] { refresh(); }};
  bool m_episode = false;
  double m_contentId = 0;  // an id, whole (QML has no 64-bit integer)
  QString m_name;
  QString m_extension;
  QString m_poster;
  bool m_adult = false;
  QString m_categoryName;
  double m_seriesId = 0;
  QString m_seriesName;
  int m_season = 0;
  int m_number = 0;

  Mode m_mode = Mode::Hidden;
  std::optional<OfflineDownloadItem> m_item;
  OfflineProgressDisplay m_display;
  bool m_busy = false;
  bool m_closed = false;
};

}  // namespace tarvio::offline
