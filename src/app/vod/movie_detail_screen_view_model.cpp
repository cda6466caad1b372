/*
 * Reads a movie's page in stages and starts what its buttons ask for. The route gives the id and
 * perhaps a movie record; the details come next, then the translated texts, then the favorite
 * mark, the saved position and the similar movies, with a signal as each part arrives. Most
 * getters work out their value on each call from the details, falling back on the route's record
 * for the name and the picture. The stages are coroutines nobody waits for, so after a wait they
 * check that the page still lives before touching its fields. Playback fills a shared session
 * first and opens the player's route second.
 */
#include "vod/movie_detail_screen_view_model.h"

#include <algorithm>
#include <exception>
#include <set>
#include <utility>

#include <QCoro/QCoroTask>

#include <QLoggingCategory>
#include <QPointer>
#include <QQuickItem>

#include "catalogue/resolved_metadata.h"
#include "data/errors/user_facing_error.h"
#include "frame/catalogue/vod_providers.h"
#include "frame/device/url_launcher_provider.h"
#include "frame/parental/request_adult_access.h"
#include "frame/routes/app_routes.h"
#include "frame/routes/router_providers.h"
#include "playback/trailers/gui_app_lifecycle.h"
#include "playback/trailers/trailer_address.h"
#include "playback/trailers/trailer_launcher.h"
#include "playback/trailers/trailer_return_coordinator.h"
#include "support/coro/holding.h"
#include "support/coro/with_timeout.h"
#include "support/router/router.h"
#include "support/state/provider_container.h"
#include "ui/controls/qml_dialog_maker.h"
#include "ui/controls/qml_trailer_launch_dialog.h"
#include "ui/qml_app_strings.h"
#include "vod/vod_stream_from_movie_info.h"

namespace tarvio::vod {
namespace {

Q_LOGGING_CATEGORY(lcMovieDetail, "tarvio.vod.MovieDetail")

constexpr const char* kTrailerQuestion = "qrc:/Tarvio/Ui/TrailerLaunchDialog.qml";

// Trimming makes a value of spaces only count as empty, which the fallbacks and the skipped parts
// below rely on.
QString text(const std::string& value) { return QString::fromStdString(value).trimmed(); }

const ui::AppStrings& strings() { return ui::QmlAppStrings::instance()->strings(); }

SimilarMovieRow similarRow(const data::VodStream& movie) {
  return {static_cast<double>(movie.streamId), QString::fromStdString(movie.name),
          QString::fromStdString(movie.streamIcon), text(movie.displayYearLabel()),
          text(movie.ratingLabel())};
}

}  // namespace

MovieDetailScreenViewModel::MovieDetailScreenViewModel(QObject* parent)
    : MovieDetailScreenViewModel(nullptr, parent) {}

MovieDetailScreenViewModel::MovieDetailScreenViewModel(support::state::ProviderContainer* container,
                                                       QObject* parent,
                                                       std::chrono::milliseconds detailsTimeout)
    : ScopedViewModel(container, parent), m_detailsTimeout(detailsTimeout), m_similarRows(this) {
  // The bar title and the resume label look up their words on each read, so signalling again is
  // enough to make QML show them in the new language.
  connect(ui::QmlAppStrings::instance(), &ui::QmlAppStrings::languageChanged, this, [this] {
    emit loadedChanged();
    emit resumeChanged();
  });
  if (container != nullptr) {
    m_container = container;
    attach();
  }
}

// Ended before the members are destroyed, so a coroutine that resumes later sees that the page is
// gone and leaves without using them.
MovieDetailScreenViewModel::~MovieDetailScreenViewModel() { m_life.end(); }

void MovieDetailScreenViewModel::servicesArrived(support::state::ProviderContainer& container) {
  m_container = &container;
  attach();
}

// The id and the record must be in place before load(), which copies the id at its start. With no
// router or no open page the id stays 0 and the record empty.
void MovieDetailScreenViewModel::attach() {
  const auto router = m_container->read(frame::appRouterProvider);
  if (router && !router->pages().empty()) {
    const auto detail = frame::AppRoutes::movieDetail(router->top());
    m_movieId = detail.id;
    m_stream = detail.movie;
  }
  load();
}

// Decides between three pages: details read, the route's record with a notice, or the failure
// message alone. Afterwards it goes on to the texts and extras, except when the page failed.
QCoro::Task<void> MovieDetailScreenViewModel::load() {
  const auto life = m_life.watch();
  auto& c = *m_container;
  const std::int64_t id = m_movieId;
  std::optional<data::VodInfoResponse> info;
  QString error;
  try {
    auto reading = support::withTimeout(c.future(frame::vodInfoProvider(id)), m_detailsTimeout,
                                        "the movie's details did not arrive");
    info = co_await std::move(reading);
  } catch (...) {
    error = QString::fromStdString(data::UserFacingError::message(std::current_exception()));
  }
  // One check serves both outcomes of the read, since the catch above fills only a local variable.
  if (!life.alive()) co_return;
  // Only the lack of both sources fails the page; with a record from the route the same error
  // becomes a notice instead.
  if (!info && !m_stream) {
    m_failed = true;
    m_message = error;
    m_loading = false;
    emit loadedChanged();
    co_return;
  }
  if (info) {
    m_info = std::move(*info);
  } else {
    m_info = data::vodInfoResponseFromStream(*m_stream);
    m_notice = error;
  }
  // Cleared before the signal, because trailerUrl() returns nothing while loading is set and QML
  // reads it again on loadedChanged.
  m_loading = false;
  emit loadedChanged();

  // The translated plot and genre come when they come; the panel's genre shows meanwhile.
  try {
    auto resolving = c.future(frame::vodMetadataProvider(id));
    const catalogue::ResolvedMetadata metadata = co_await std::move(resolving);
    if (!life.alive()) co_return;
    m_plot = text(metadata.plot);
    m_metadataGenre = text(metadata.genre);
    m_metadataSource = QString::fromLatin1(data::toStored(metadata.source));
    m_metadataLanguage = text(metadata.displayLanguageLabel());
    emit loadedChanged();
  } catch (...) {
    // Missing texts do not stop the page: the genre falls back on the details and the extras still
    // load. Only a page that is gone ends here, as the next call would use its members.
    if (!life.alive()) co_return;
  }
  co_await loadExtras();
}

// Three reads, one after another, each with its own try, so that a failed one leaves its default
// value and the next still runs. Without a repository only the favorite mark is read.
QCoro::Task<void> MovieDetailScreenViewModel::loadExtras() {
  const auto life = m_life.watch();
  auto& c = *m_container;
  try {
    auto reading = c.future(frame::vodFavoriteIdsProvider);
    const auto ids = co_await std::move(reading);
    if (!life.alive()) co_return;
    m_favorite = ids.count(m_movieId) > 0;
    emit favoriteChanged();
  } catch (...) {
    if (!life.alive()) co_return;
  }
  const auto repository = c.read(frame::vodRepositoryProvider);
  if (!repository) co_return;
  try {
    auto reading = repository->getContinueProgress(m_movieId);
    const auto entry = co_await std::move(reading);
    if (!life.alive()) co_return;
    // A saved position of 0 is no place to resume from, the same rule as hasResume(), so the
    // fields and the button stay as they were.
    if (entry && entry->positionSecs > 0) {
      m_resumeSecs = entry->positionSecs;
      m_resumeDurationSecs = entry->durationSecs;
      emit resumeChanged();
    }
  } catch (...) {
    if (!life.alive()) co_return;
  }
  try {
    // Without the route's movie, a record of the page's id and details.
    data::VodStream movie = playableStream();
    if (!m_stream) movie.streamId = m_movieId;
    auto reading = support::holding(repository, repository->getRecommendedMovies(movie));
    auto found = co_await std::move(reading);
    if (!life.alive()) co_return;
    std::vector<SimilarMovieRow> rows;
    rows.reserve(found.size());
    for (const auto& similar : found) rows.push_back(similarRow(similar));
    // The rows are built before `found` is moved away. Both lists keep the same order, so row 3 on
    // screen is m_similar[3], which openSimilar() depends on.
    m_similar = std::move(found);
    m_similarRows.setRows(std::move(rows));
    emit similarChanged();
  } catch (const std::exception& e) {
    if (!life.alive()) co_return;
    qCInfo(lcMovieDetail) << "no similar movies:" << e.what();
  }
}

QString MovieDetailScreenViewModel::formatSecs(std::int64_t seconds) {
  // Negative input counts as 0 and gives "00:00". Minutes are not split into hours: 3725 is 62
  // whole minutes and 5 seconds, so "62:05".
  seconds = std::max<std::int64_t>(0, seconds);
  return QStringLiteral("%1:%2")
      .arg(seconds / 60, 2, 10, QLatin1Char('0'))
      .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

// Uses the route's record and not the details, so the bar's title does not change when they
// arrive.
QString MovieDetailScreenViewModel::barTitle() const {
  return m_stream ? QString::fromStdString(m_stream->name) : strings().movieDetailTitle();
}

QString MovieDetailScreenViewModel::title() const {
  // The details' name wins when it is not blank, then the route's; with neither the title is
  // empty. poster() follows the same order.
  const QString own = text(m_info.info.name);
  if (!own.isEmpty()) return own;
  return m_stream ? text(m_stream->name) : QString();
}

QString MovieDetailScreenViewModel::poster() const {
  const QString cover = text(m_info.info.movieImage);
  if (!cover.isEmpty()) return cover;
  return m_stream ? text(m_stream->streamIcon) : QString();
}

QString MovieDetailScreenViewModel::genre() const {
  // The resolved genre takes over once it has arrived, and metaLine() picks it up through this
  // getter.
  return m_metadataGenre.isEmpty() ? text(m_info.info.genre) : m_metadataGenre;
}

QString MovieDetailScreenViewModel::rating() const { return text(m_info.info.rating); }
QString MovieDetailScreenViewModel::year() const { return text(m_info.info.yearLabel()); }
QString MovieDetailScreenViewModel::duration() const { return text(m_info.info.duration); }
QString MovieDetailScreenViewModel::cast() const { return text(m_info.info.cast); }
QString MovieDetailScreenViewModel::director() const { return text(m_info.info.director); }

QString MovieDetailScreenViewModel::metaLine() const {
  QStringList parts;
  // Blank parts are left out with their separator, and the star appears only with a rating:
  // "2019", "Drama", no duration and "7.5" give "2019 · Drama · ★ 7.5".
  for (const QString& part : {year(), genre(), duration()}) {
    if (!part.isEmpty()) parts << part;
  }
  if (!rating().isEmpty()) parts << QStringLiteral("★ ") + rating();
  return parts.join(QStringLiteral(" · "));
}

QString MovieDetailScreenViewModel::trailerUrl() const {
  // Until the details are settled there is no address, which also keeps hasTrailer() false and the
  // trailer out of the button stack.
  if (m_loading || m_failed) return {};
  // The route's name stands in only when the details' name is empty and there is a record;
  // otherwise the details' name is used, even if empty.
  const std::string name = m_info.info.name.empty() && m_stream ? m_stream->name : m_info.info.name;
  playback::TrailerUrlSources sources;
  if (m_stream) sources.apiTrailer = m_stream->trailer;
  sources.movieName = name;
  sources.tmdbId = m_info.info.tmdbId;
  const auto url = playback::resolveTrailerUrl(m_info.info.youtubeTrailer, sources);
  return url ? QString::fromStdString(*url) : QString();
}

QString MovieDetailScreenViewModel::resumeLabel() const {
  if (!hasResume()) return {};
  return strings().movieDetailResume().replace(QStringLiteral("%1"), formatSecs(m_resumeSecs));
}

// The offline flag is not set here, since only the view knows whether that control shows;
// buttonMove() adds it to its own copy.
TvMovieDetailKeys::Stack MovieDetailScreenViewModel::stack() const {
  return {hasTrailer(), hasResume()};
}

double MovieDetailScreenViewModel::rightColumnMinHeight() const {
  return TvMovieDetailKeys::rightColumnMinHeight(stack());
}

void MovieDetailScreenViewModel::setScreenWidth(double width) {
  // An unchanged width sends no signal, so a binding that writes the same value back cannot keep
  // notifying itself. The layout turns wide at exactly 720: 719 is narrow.
  if (width == m_screenWidth) return;
  m_screenWidth = width;
  emit screenWidthChanged();
}

data::VodStream MovieDetailScreenViewModel::playableStream() const {
  return vodStreamFromMovieInfo(m_info, m_stream);
}

MovieOfflineTitle MovieDetailScreenViewModel::offlineTitle() const {
  const data::VodStream stream = playableStream();
  // Without the route's record the page's own id is used, as for the similar movies. It is a
  // double because QML numbers are, exact for whole numbers up to 2^53.
  return {.streamId = static_cast<double>(m_stream ? stream.streamId : m_movieId),
          .name = QString::fromStdString(stream.name),
          .containerExtension = QString::fromStdString(stream.containerExtension),
          .streamIcon = QString::fromStdString(stream.streamIcon),
          .isAdult = stream.isAdult,
          .categoryName = QString::fromStdString(stream.categoryName.value_or(""))};
}

void MovieDetailScreenViewModel::play() { playFrom(m_info.info.durationSecs, 0); }

void MovieDetailScreenViewModel::resume() {
  if (hasResume()) playFrom(m_resumeDurationSecs, m_resumeSecs);
}

// Settles which movie plays, passes the adult gate, fills the session, opens the player and last
// records the movie as recent. A refusal, a failed read or a closed page ends it before the
// session is touched.
QCoro::Task<void> MovieDetailScreenViewModel::playFrom(std::int64_t durationSecs,
                                                       std::int64_t startSecs) {
  if (m_container == nullptr) co_return;
  const auto life = m_life.watch();
  auto& c = *m_container;
  const auto repository = c.read(frame::vodRepositoryProvider);
  if (!repository) co_return;
  std::optional<data::VodStream> stream = m_stream;
  // Without the route's record the details are asked for again instead of using m_info, so a press
  // made while the page still loads waits for them. If they fail, nothing starts.
  if (!stream) {
    try {
      auto reading = c.future(frame::vodInfoProvider(m_movieId));
      const auto info = co_await std::move(reading);
      if (!life.alive()) co_return;
      stream = vodStreamFromMovieInfo(info, std::nullopt);
    } catch (...) {
      co_return;
    }
  }
  auto asking =
      frame::requestAdultAccess(c, "vod_play:" + std::to_string(stream->streamId), stream->isAdult,
                                stream->categoryName, frame::GateCaller(this));
  const bool allowed = co_await std::move(asking);
  // The question can stay open for long, so the page is checked again even when access was given.
  if (!allowed || !life.alive()) co_return;

  // The play list names the movie that plays: the browser's list when it holds it, else the
  // movie alone, so the player's list never marks another one as current.
  const auto& browser = c.read(frame::vodMoviesProvider);
  // A copy, because it is replaced or moved into the request below while the browser keeps its own
  // list.
  std::vector<data::VodStream> list = browser.filtered;
  const auto at = std::find_if(list.begin(), list.end(), [&](const data::VodStream& movie) {
    return movie.streamId == stream->streamId;
  });
  int index = 0;
  if (at == list.end()) {
    list = {*stream};
  } else {
    // The index counts from 0: a movie found third in the browser's list gives 2. When it is not
    // found, the list holds that movie alone and the index stays 0.
    index = static_cast<int>(at - list.begin());
  }
  const std::string title = browser.selectedCategoryName ? *browser.selectedCategoryName
                                                         : strings().movies().toStdString();
  frame::VodPlaybackRequest request;
  request.startPositionSecs = startSecs;
  if (durationSecs >= 1) request.durationSecs = durationSecs;
  request.browsePlaylist = std::move(list);
  request.browsePlaylistIndex = index;
  request.browseListTitle = title;
  // The session comes before the push because the player's address carries no movie id, so what to
  // play has to be in place when that page opens.
  frame::setVodPlaybackSession(c, *stream, std::move(request));
  if (const auto router = c.read(frame::appRouterProvider)) router->push("/vod-player");
  // Recorded after the push, so the player does not wait for it, and a failure is only logged.
  // From here on just local variables are used, so the page may close during the wait without a
  // further check.
  auto recording = support::holding(repository, repository->recordRecentMovie(*stream));
  try {
    co_await std::move(recording);
  } catch (const std::exception& e) {
    qCInfo(lcMovieDetail) << "the recent movie was not recorded:" << e.what();
  }
}

void MovieDetailScreenViewModel::openTrailer(bool directLaunch, QQuickItem* from) {
  const QString url = trailerUrl();
  if (url.isEmpty() || m_container == nullptr) return;
  // A QPointer turns null when the item is destroyed, so the callbacks below, which run later, can
  // tell that the button has gone.
  QPointer<QQuickItem> button(from);
  if (directLaunch && button) {
    // Set up before the launch, so it is ready when the user comes back. It reports true only if
    // the button was still there to take focus.
    playback::TrailerReturnCoordinator::arm([button] {
      if (!button) return false;
      button->forceActiveFocus();
      return true;
    });
  }
  playback::TrailerLaunchContext context;
  QPointer<MovieDetailScreenViewModel> self(this);
  context.mounted = [self] { return !self.isNull(); };
  // A coroutine lambda's captures live in the lambda object, not in the coroutine's frame;
  // `button` is read only before the wait, and afterwards only locals are used. No button or no
  // dialog counts as a no.
  context.confirm = [button]() -> QCoro::Task<bool> {
    if (!button) co_return false;
    std::unique_ptr<QObject> question(ui::makeQmlDialog(button, kTrailerQuestion).release());
    if (!question) co_return false;
    ui::QmlTrailerLaunchDialog answer(question.get());
    const bool yes = co_await answer.ask();
    // Deletion is left to the event loop, because the answer may resume this code from inside one
    // of the dialog's own signals. Until then the unique_ptr owns the dialog and frees it if the
    // coroutine is dropped while waiting.
    question.release()->deleteLater();
    co_return yes;
  };
  context.showCannotOpen = [](std::chrono::milliseconds) {
    qCInfo(lcMovieDetail) << "the trailer could not be opened";
  };
  context.urls = m_container->read(frame::urlLauncherProvider);
  context.lifecycle = std::make_shared<playback::GuiAppLifecycle>();
  // The task is not awaited; a QCoro task runs on after its handle is gone, which is why the
  // context holds guarded pointers and not plain ones.
  [[maybe_unused]] auto launching =
      playback::launchTrailerWithConfirmation(std::move(context), directLaunch, url.toStdString());
}

void MovieDetailScreenViewModel::toggleFavorite() {
  // Ignored until the page has a movie, since the toggle is given a record built from the details.
  if (m_container == nullptr || m_loading || m_failed) return;
  const auto toggle = m_container->read(frame::vodFavoriteToggleProvider);
  if (!toggle) return;
  // The mark flips before the toggle has finished, so the button answers at once; the provider is
  // checked first, so without one nothing changes.
  m_favorite = !m_favorite;
  emit favoriteChanged();
  [[maybe_unused]] auto toggling = toggle(playableStream());
}

void MovieDetailScreenViewModel::openSimilar(int index) {
  // The index comes from QML and is checked against both ends, so a negative or outdated one does
  // nothing. The record goes with the route, giving the next page a movie to show before its
  // details arrive.
  if (m_container == nullptr || index < 0 || index >= static_cast<int>(m_similar.size())) return;
  const auto& movie = m_similar[static_cast<std::size_t>(index)];
  if (const auto router = m_container->read(frame::appRouterProvider)) {
    router->push("/movies/" + std::to_string(movie.streamId), movie);
  }
}

int MovieDetailScreenViewModel::buttonArrow(int button, bool down, bool offlineShown) const {
  // The result is the position in ButtonMove, which starts at 0 with Ignored: a move to the
  // trailer returns 2, and one to the offline control 6.
  return static_cast<int>(buttonMove(static_cast<DetailButton>(button), down, offlineShown));
}

MovieDetailScreenViewModel::ButtonMove MovieDetailScreenViewModel::buttonMove(
    DetailButton button, bool down, bool offlineShown) const {
  // Any value other than the first three is taken as the offline control, including a number from
  // QML that is outside the enum.
  const auto from = button == DetailButton::Play      ? TvMovieDetailKeys::Button::play
                    : button == DetailButton::Trailer ? TvMovieDetailKeys::Button::trailer
                    : button == DetailButton::Resume  ? TvMovieDetailKeys::Button::resume
                                                      : TvMovieDetailKeys::Button::offline;
  auto keys = stack();
  keys.offline = offlineShown;
  // The rules for moving live in TvMovieDetailKeys; this only translates its moves into the enum
  // QML knows. With no default case, a compiler that warns about unhandled enum values can point
  // out a new move.
  switch (TvMovieDetailKeys::arrow(from, down, keys)) {
    case TvMovieDetailKeys::Move::focusPlay:
      return ButtonMove::FocusPlay;
    case TvMovieDetailKeys::Move::focusTrailer:
      return ButtonMove::FocusTrailer;
    case TvMovieDetailKeys::Move::focusResume:
      return ButtonMove::FocusResume;
    case TvMovieDetailKeys::Move::focusOffline:
      return ButtonMove::FocusOffline;
    case TvMovieDetailKeys::Move::scrollDown:
      return ButtonMove::ScrollDown;
    case TvMovieDetailKeys::Move::scrollToTop:
      return ButtonMove::ScrollToTop;
    case TvMovieDetailKeys::Move::ignored:
      break;
  }
  return ButtonMove::Ignored;
}

double MovieDetailScreenViewModel::scrollDownTarget(double offset, double screenHeight,
                                                    double maxExtent) const {
  return TvMovieDetailKeys::scrollDownTarget(offset, screenHeight, maxExtent);
}

double MovieDetailScreenViewModel::scrollIntoViewTarget(double itemY, double viewportHeight,
                                                        double maxExtent) const {
  return TvMovieDetailKeys::scrollIntoViewTarget(itemY, viewportHeight, maxExtent);
}

bool MovieDetailScreenViewModel::back() {
  if (m_container == nullptr) return false;
  const auto router = m_container->read(frame::appRouterProvider);
  // False tells the caller that nothing was popped, as on the first page of the stack, so Back can
  // still be handled elsewhere.
  if (!router || !router->canPop()) return false;
  router->pop();
  return true;
}

}  // namespace tarvio::vod
