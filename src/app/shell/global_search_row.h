#pragma once

#include <cstddef>

#include <QObject>
#include <QString>

namespace tarvio::shell {

// One row of the search page: a section's heading, or a result under it.
struct GlobalSearchRow {
  Q_GADGET
  Q_PROPERTY(bool heading MEMBER heading)
  Q_PROPERTY(QString title MEMBER title)
  Q_PROPERTY(QString subtitle MEMBER subtitle)
  Q_PROPERTY(QString number MEMBER number)

 public:
  enum class Kind { live, movies, series };

  bool heading = false;
  QString title;
  QString subtitle;
  QString number;  // a channel's number, or its place in the results; blank otherwise
  Kind kind = Kind::live;
  std::size_t index = 0;  // the result's place in its section

  friend bool operator==(const GlobalSearchRow&, const GlobalSearchRow&) = default;
};

}  // namespace tarvio::shell
