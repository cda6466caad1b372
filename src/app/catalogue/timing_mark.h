#pragma once

#include <string>

#include "panel/performance_marks.h"

namespace tarvio::catalogue {

// Times one scope under a name: the end is reported however the scope is left, an error
// included. Without marks it does nothing.
class TimingMark {
 public:
  TimingMark(panel::PerformanceMarks* marks, std::string name)
      : m_marks(marks), m_name(std::move(name)) {
    if (m_marks) m_marks->start(m_name);
  }
  ~TimingMark() {
    if (m_marks) m_marks->end(m_name);
  }
  TimingMark(const TimingMark&) = delete;
  TimingMark& operator=(const TimingMark&) = delete;

 private:
  panel::PerformanceMarks* m_marks;
  std::string m_name;
};

}  // namespace tarvio::catalogue
