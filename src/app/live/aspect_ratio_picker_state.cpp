/*
 * Moves the given rows into the list model at construction; no later step replaces them.
 */
#include "live/aspect_ratio_picker_state.h"

#include <utility>

namespace tarvio::live {

AspectRatioPickerState::AspectRatioPickerState(std::vector<AspectRatioRow> rows, QObject* parent)
    : QObject(parent) {
  m_rows.setRows(std::move(rows));
}

}  // namespace tarvio::live
