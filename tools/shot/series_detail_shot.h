#pragma once

#include <QString>

namespace tarvio::support::state {
class ProviderContainer;
}

namespace tarvio::shot {

// `--scene series-detail`: the page of the first category's first series over the signed-in
// program, opened from the series catalogue with its listed record, with the second episode of
// its first season under way (so the continue banner shows), in the episode browser's `layout`
// (studio, list or carousel; the account's setting). False with the reason when the series is
// not there or the layout is not one of those.
bool openSeriesDetail(support::state::ProviderContainer& container, const QString& layout,
                      QString* error);

}  // namespace tarvio::shot
