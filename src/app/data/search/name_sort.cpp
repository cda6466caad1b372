/*
 * Decodes UTF-8 names to UTF-16, whose code units the sort compares.
 */
#include "data/search/name_sort.h"

#include <QString>

namespace tarvio::data {

std::u16string nameSortKey(std::string_view name) {
  return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())).toStdU16String();
}

}  // namespace tarvio::data
