#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <vector>

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "data/records/epg_entry.h"
#include "data/records/live_stream.h"
#include "live/player_archive_epg_row.h"
#include "live/player_epg_list_rules.h"
#include "support/coro/life_token.h"
#include "ui/models/record_list_model.h"

namespace tarvio::live {

// The live player's side panel over the picture: the channel's guide as one timeline (past
// programmes above, the one on air, the following ones below), the focus on the programme on
// air. It only shows and reports: OK on a replayable past programme hands it to the replay
// callback, OK on the live row, Back, Escape and Right call the close callback; the player
// decides the rest. The timeline is derived once per change of the inputs. UI thread only.
class PlayerArchiveEpgOverlay : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(PlayerArchiveEpgOverlayState)
  QML_UNCREATABLE("Made by the live player's view model")
  Q_PROPERTY(QString title READ title NOTIFY changed)
  Q_PROPERTY(QString hint READ hint NOTIFY changed)
  Q_PROPERTY(tarvio::ui::RecordListModelBase* rows READ rowsModel CONSTANT)
  Q_PROPERTY(int focusedIndex READ focusedIndex NOTIFY focusedIndexChanged)
  Q_PROPERTY(bool loading READ loading NOTIFY changed)
  // The error or the empty text in place of the rows; "" while rows or the spinner show.
  Q_PROPERTY(QString bodyText READ bodyText NOTIFY changed)

 public:
  static constexpr int kWidth = 400;
  static constexpr int kRowHeight = 72;
  static constexpr int kDefaultArchiveDays = 7;
  static constexpr const char* kEmpty = "Nicio emisiune în EPG";

  enum Kind { Past, Live, Future };
  Q_ENUM(Kind)
  enum Trailing { NoTrailing, NowChip, NextChip, ArchiveBadge };
  Q_ENUM(Trailing)

  struct Inputs {
    // The list row being watched; its name heads the panel.
    data::LiveStream channel;
    // The stream that carries the channel's archive.
    data::LiveStream archiveStream;
    std::optional<data::EpgEntry> nowProgramme;
    std::optional<data::EpgEntry> nextProgramme;
    // The player's merged listing.
    std::vector<data::EpgEntry> listings;
    bool channelHasArchive = false;
    // The guide is still being fetched and nothing is at hand.
    bool loading = false;
    // The guide fetch's failure when nothing is at hand.
    std::exception_ptr error;

    bool operator==(const Inputs& other) const;
  };

  struct Options {
    Inputs inputs;
    std::function<void()> onClose;
    // None: nothing can be replayed.
    std::function<void(const data::EpgEntry&)> onReplay;
    // "Now" in whole unix seconds.
    std::function<std::int64_t()> nowSecs;
    // Work for after the next frame.
    std::function<void(std::function<void()>)> afterFrame;
  };

  // Focus goes to the programme on air after the first frame and one more.
  explicit PlayerArchiveEpgOverlay(Options options, QObject* parent = nullptr);
  ~PlayerArchiveEpgOverlay() override;

  // New inputs: the focus returns to the programme on air when the load has just ended, the
  // listing grew or another programme is on air. Equal inputs change nothing.
  void setInputs(Inputs inputs);
  const Inputs& inputs() const { return m_inputs; }

  QString title() const;
  QString hint() const;
  ui::RecordListModelBase* rowsModel() { return &m_rows; }
  const std::vector<PlayerArchiveEpgRow>& rows() const { return m_rows.rows(); }
  int focusedIndex() const { return m_focusedIndex; }
  bool loading() const { return m_inputs.loading; }
  QString bodyText() const;

  const std::vector<data::EpgEntry>& timeline() const { return m_timeline; }
  bool archiveEnabled() const;
  int archiveDays() const;
  int currentProgramIndex() const { return m_currentIndex; }
  PlayerEpgRowKind kindAt(int index) const;
  bool isPastEntry(int index) const;
  bool canReplay(int index) const;
  bool showsArchiveBadge(int index) const;
  Trailing trailingFor(int index) const;

  // A key press or repeat on a row (release: not handled); false for keys left to others.
  Q_INVOKABLE bool key(int qtKey, int modifiers, bool repeat);
  // OK on the focused row.
  Q_INVOKABLE void activateFocused();
  // A row gained the focus.
  Q_INVOKABLE void rowFocused(int index);
  // A click on a row.
  Q_INVOKABLE void press(int index);
  Q_INVOKABLE void close();
  // The content offset that puts a row in the middle of a viewport of that height.
  Q_INVOKABLE static double scrollTarget(int index, double viewportHeight, double maxOffset);

 signals:
  void changed();
  void focusedIndexChanged();
  // The row at focusedIndex takes the focus and scrolls into the middle (animated or not).
  void focusRequested(bool animate);

 private:
  void derive();
  void moveFocus(int delta);
  // Sets the focus on the programme on air and asks the view to show it.
  void focusCurrentProgram();
  void afterFrame(std::function<void()> action);

  Options m_options;
  Inputs m_inputs;
  std::int64_t m_nowSecs = 0;
  std::vector<data::EpgEntry> m_timeline;
  std::vector<PlayerEpgRowKind> m_kinds;
  ui::RecordListModel<PlayerArchiveEpgRow> m_rows;
  int m_currentIndex = 0;
  int m_focusedIndex = 0;
  support::LifeToken m_life;
};

}  // namespace tarvio::live
