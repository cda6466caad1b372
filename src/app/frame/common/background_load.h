#pragma once

#include <memory>

#include <QCoro/QCoroFwd>

#include "support/coro/life_token.h"

namespace tarvio::frame {

// Runs a load nobody awaits; its failure is logged under `what` while `life` lasts.
void startBackgroundLoad(QCoro::Task<void> load, support::LifeToken::Watch life, const char* what);

}  // namespace tarvio::frame
