#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

#include <QCoro/QCoroFwd>

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "data/records/vod_info_response.h"
#include "data/records/vod_stream.h"
#include "frame/common/scoped_view_model.h"
#include "support/coro/life_token.h"
#include "ui/models/record_list_model.h"
#include "vod/movie_offline_title.h"
#include "vod/similar_movie_row.h"
#include "vod/tv_movie_detail_keys.h"

class QQuickItem;

namespace tarvio::vod {

// The movie page ("/movies/<id>"): the panel's details of the movie (or, when they cannot be
// read, the route's movie with the failure as a notice), its saved position, its similar
// movies, and the starts of playback and of the trailer. The view picks the wide layout from
// `wide` and moves focus through the button stack by `buttonArrow`.
class MovieDetailScreenViewModel : public tarvio::frame::ScopedViewModel {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool loading READ loading NOTIFY loadedChanged)
  // Loading failed without a movie to show: only `message` shows.
  Q_PROPERTY(bool failed READ failed NOTIFY loadedChanged)
  Q_PROPERTY(QString message READ message NOTIFY loadedChanged)
  // The loading failure over a page made from the route's movie; empty otherwise.
  Q_PROPERTY(QString notice READ notice NOTIFY loadedChanged)
  Q_PROPERTY(bool hasStream READ hasStream CONSTANT)
  Q_PROPERTY(QString barTitle READ barTitle NOTIFY loadedChanged)
  Q_PROPERTY(QString title READ title NOTIFY loadedChanged)
  Q_PROPERTY(QString poster READ poster NOTIFY loadedChanged)
  Q_PROPERTY(QString plot READ plot NOTIFY loadedChanged)
  Q_PROPERTY(QString genre READ genre NOTIFY loadedChanged)
  Q_PROPERTY(QString rating READ rating NOTIFY loadedChanged)
  Q_PROPERTY(QString year READ year NOTIFY loadedChanged)
  Q_PROPERTY(QString duration READ duration NOTIFY loadedChanged)
  Q_PROPERTY(QString cast READ cast NOTIFY loadedChanged)
  Q_PROPERTY(QString director READ director NOTIFY loadedChanged)
  Q_PROPERTY(QString metaLine READ metaLine NOTIFY loadedChanged)
  Q_PROPERTY(QString metadataSource READ metadataSource NOTIFY loadedChanged)
  Q_PROPERTY(QString metadataLanguage READ metadataLanguage NOTIFY loadedChanged)
  Q_PROPERTY(bool hasTrailer READ hasTrailer NOTIFY loadedChanged)
  Q_PROPERTY(QString trailerUrl READ trailerUrl NOTIFY loadedChanged)
  Q_PROPERTY(bool hasResume READ hasResume NOTIFY resumeChanged)
  Q_PROPERTY(QString resumeLabel READ resumeLabel NOTIFY resumeChanged)
  Q_PROPERTY(bool favorite READ favorite NOTIFY favoriteChanged)
  Q_PROPERTY(tarvio::ui::RecordListModelBase* similar READ similar CONSTANT)
  Q_PROPERTY(bool hasSimilar READ hasSimilar NOTIFY similarChanged)
  Q_PROPERTY(double screenWidth READ screenWidth WRITE setScreenWidth NOTIFY screenWidthChanged)
  Q_PROPERTY(bool wide READ wide NOTIFY screenWidthChanged)
  Q_PROPERTY(double rightColumnMinHeight READ rightColumnMinHeight NOTIFY resumeChanged)
  // The playable stream for the save-offline control (loaded by address where it exists).
  Q_PROPERTY(tarvio::vod::MovieOfflineTitle offlineTitle READ offlineTitle NOTIFY loadedChanged)

 public:
  enum class DetailButton { Play, Trailer, Resume, Offline };
  Q_ENUM(DetailButton)
  enum class ButtonMove {
    Ignored,
    FocusPlay,
    FocusTrailer,
    FocusResume,
    ScrollDown,
    ScrollToTop,
    FocusOffline
  };
  Q_ENUM(ButtonMove)

  static constexpr double kWideMinWidth = 720;
  // The details that have not come by then count as failed: the page from the route's movie
  // with the notice (or the message alone) shows, whatever the panel's own limits are.
  static constexpr std::chrono::milliseconds kDetailsTimeout{15000};

  explicit MovieDetailScreenViewModel(QObject* parent = nullptr);
  MovieDetailScreenViewModel(support::state::ProviderContainer* container,
                             QObject* parent = nullptr,
                             std::chrono::milliseconds detailsTimeout = kDetailsTimeout);
  ~MovieDetailScreenViewModel() override;

  // Whole minutes (two digits at least), ":", the seconds: 307 → "05:07", 5400 → "90:00".
  static QString formatSecs(std::int64_t seconds);

  bool loading() const { return m_loading; }
  bool failed() const { return m_failed; }
  QString message() const { return m_message; }
  QString notice() const { return m_notice; }
  bool hasStream() const { return m_stream.has_value(); }
  QString barTitle() const;
  QString title() const;
  QString poster() const;
  QString plot() const { return m_plot; }
  QString genre() const;
  QString rating() const;
  QString year() const;
  QString duration() const;
  QString cast() const;
  QString director() const;
  QString metaLine() const;
  QString metadataSource() const { return m_metadataSource; }
  QString metadataLanguage() const { return m_metadataLanguage; }
  bool hasTrailer() const { return !trailerUrl().isEmpty(); }
  QString trailerUrl() const;
  bool hasResume() const { return m_resumeSecs > 0; }
  QString resumeLabel() const;
  bool favorite() const { return m_favorite; }
  ui::RecordListModelBase* similar() { return &m_similarRows; }
  const std::vector<SimilarMovieRow>& similarRows() const { return m_similarRows.rows(); }
  bool hasSimilar() const { return !m_similarRows.rows().empty(); }
  double screenWidth() const { return m_screenWidth; }
  void setScreenWidth(double width);
  bool wide() const { return m_screenWidth >= kWideMinWidth; }
  double rightColumnMinHeight() const;

  std::int64_t movieId() const { return m_movieId; }
  // The movie playback starts with.
  data::VodStream playableStream() const;
  MovieOfflineTitle offlineTitle() const;

  Q_INVOKABLE void play();
  Q_INVOKABLE void resume();
  // Opens the trailer outside the program; the question first unless `directLaunch`. `from`
  // gets focus back on the return and hosts the question.
  Q_INVOKABLE void openTrailer(bool directLaunch, QQuickItem* from);
  Q_INVOKABLE void toggleFavorite();
  Q_INVOKABLE void openSimilar(int index);
  // Up or Down on a button of the stack (a DetailButton; Offline: what left the save-offline
  // control): the ButtonMove to make, as a number QML compares with the enum's members.
  // `offlineShown`: the save-offline control shows a control to stop at.
  Q_INVOKABLE int buttonArrow(int button, bool down, bool offlineShown) const;
  ButtonMove buttonMove(DetailButton button, bool down, bool offlineShown = false) const;
  Q_INVOKABLE double scrollDownTarget(double offset, double screenHeight, double maxExtent) const;
  Q_INVOKABLE double scrollIntoViewTarget(double itemY, double viewportHeight,
                                          double maxExtent) const;
  // Back: the page goes (true when it did).
  Q_INVOKABLE bool back();

  // Plays from `startSecs`; `durationSecs` below 1 hands the player no duration. The play list
  // is the movies browser's list when it holds the movie, else the movie alone.
  QCoro::Task<void> playFrom(std::int64_t durationSecs, std::int64_t startSecs);

 signals:
  void loadedChanged();
  void resumeChanged();
  void favoriteChanged();
  void similarChanged();
  void screenWidthChanged();

 private:
  void servicesArrived(support::state::ProviderContainer& container) override;
  void attach();
  QCoro::Task<void> load();
  QCoro::Task<void> loadExtras();
  TvMovieDetailKeys::Stack stack() const;

  support::state::ProviderContainer* m_container = nullptr;
  support::LifeToken m_life;
  std::chrono::milliseconds m_detailsTimeout = kDetailsTimeout;
  std::int64_t m_movieId = 0;
  std::optional<data::VodStream> m_stream;
  data::VodInfoResponse m_info;
  bool m_loading = true;
  bool m_failed = false;
  QString m_message;
  QString m_notice;
  QString m_plot;
  QString m_metadataGenre;
  QString m_metadataSource;
  QString m_metadataLanguage;
  std::int64_t m_resumeSecs = 0;
  std::int64_t m_resumeDurationSecs = 0;
  bool m_favorite = false;
  std::vector<data::VodStream> m_similar;
  ui::RecordListModel<SimilarMovieRow> m_similarRows;
  double m_screenWidth = 1920;
};

}  // namespace tarvio::vod
