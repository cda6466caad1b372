#pragma once

#include <cstddef>
#include <string_view>

#include <QLoggingCategory>

#include "data/records/records_log.h"

namespace tarvio::data {

// The elements one list reader skips, logged within bounds: a hostile answer of millions of bad
// elements must not write millions of lines. The first kLogged skips are logged with their
// positions; when there were more, one line with their number follows when the log goes.
class RecordSkipLog {
 public:
  static constexpr std::size_t kLogged = 5;

  explicit RecordSkipLog(std::string_view recordName,
                         const QLoggingCategory& (*category)() = &lcRecords)
      : m_recordName(recordName), m_category(category) {}
  ~RecordSkipLog();
  RecordSkipLog(const RecordSkipLog&) = delete;
  RecordSkipLog& operator=(const RecordSkipLog&) = delete;

  // `reason` and `detail` (joined) name keys and kinds, never a value.
  void skip(std::size_t index, std::string_view reason, std::string_view detail = {});
  // A skip without a position: "skip <record name>: <reason>".
  void skip(std::string_view reason);
  std::size_t count() const { return m_count; }

 private:
  std::string_view m_recordName;
  const QLoggingCategory& (*m_category)();
  std::size_t m_count = 0;
};

}  // namespace tarvio::data
