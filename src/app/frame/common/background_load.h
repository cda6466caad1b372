#pragma once

#include <memory>

#include <QCoro/QCoroFwd>

namespace tarvio::frame {

// Runs a load nobody awaits; its failure is logged under `what` while `life` lasts.
void startBackgroundLoad(QCoro::Task<void> load, std::weak_ptr<int> life, const char* what);

}  // namespace tarvio::frame
