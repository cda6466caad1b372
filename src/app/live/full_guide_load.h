#pragma once

#include <exception>
#include <functional>
#include <vector>

#include <QCoro/QCoroFwd>

#include "data/records/epg_entry.h"

namespace tarvio::live {

// What a guide sheet loads behind the list it shows: the channel's full guide, later.
using FullGuideLoader = std::function<QCoro::Task<std::vector<data::EpgEntry>>()>;

struct FullGuideLoad {
  std::vector<data::EpgEntry> entries;
  std::exception_ptr failure;  // set: the load failed, `entries` is empty
};

// Runs `loader` (held for the wait: its sheet may close meanwhile) and catches its failure.
QCoro::Task<FullGuideLoad> loadFullGuide(FullGuideLoader loader);

}  // namespace tarvio::live
