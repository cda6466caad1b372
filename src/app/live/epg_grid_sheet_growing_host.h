#pragma once

#include <exception>
#include <functional>
#include <vector>

#include <QCoro/QCoroFwd>

#include <QObject>

#include "data/records/epg_entry.h"
#include "live/epg_grid_sheet.h"
#include "live/full_guide_load.h"
#include "support/coro/life_token.h"
#include "ui/controls/tv_sheet_host.h"

namespace tarvio::live {

// The growing form's host: shows the first list at once, loads the full guide behind it and
// takes it only when it is longer; a failure shows only when there is nothing to show. A result
// after the sheet closed is dropped. Lives as the sheet's child.
class EpgGridSheetGrowingHost : public QObject {
  Q_OBJECT

 public:
  using FullLoader = FullGuideLoader;

  EpgGridSheetGrowingHost(EpgGridSheet& sheet, std::vector<data::EpgEntry> listings,
                          FullLoader fullLoader);
  ~EpgGridSheetGrowingHost() override;

  // The sheet closed: a load still running is dropped when it ends.
  void stop();

 private:
  QCoro::Task<void> loadFull();
  void publish();

  EpgGridSheet& m_sheet;
  std::vector<data::EpgEntry> m_listings;
  FullLoader m_fullLoader;
  bool m_loading = false;
  std::exception_ptr m_error;
  support::LifeToken m_life;
};

// Opens the sheet over `options.listings` and loads the full guide behind it.
ui::TvSheetHandle showEpgGridSheetGrowing(ui::TvSheetHost& host, EpgGridSheet::Options options,
                                          EpgGridSheetGrowingHost::FullLoader fullLoader,
                                          std::function<void()> closed = {});

}  // namespace tarvio::live
