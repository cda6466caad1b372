#pragma once

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

namespace tarvio::support::state {

// An immutable list whose copies share one vector: a state that holds a large list (a live
// category of 30,000 channels) is read, compared and replaced whole without copying its items.
// Reads as a `const std::vector<T>&`; a change makes a new list.
template <typename T>
class SharedList {
 public:
  using value_type = T;
  using const_iterator = typename std::vector<T>::const_iterator;
  using iterator = const_iterator;
  using size_type = std::size_t;

  SharedList() = default;
  // Takes the items; implicit, so a state is still given a plain vector.
  SharedList(std::vector<T> items)  // NOLINT(google-explicit-constructor)
      : m_items(items.empty() ? nullptr
                              : std::make_shared<const std::vector<T>>(std::move(items))) {}
  SharedList(std::initializer_list<T> items) : SharedList(std::vector<T>(items)) {}

  const std::vector<T>& items() const { return m_items ? *m_items : none(); }
  operator const std::vector<T>&() const { return items(); }  // NOLINT

  const_iterator begin() const { return items().begin(); }
  const_iterator end() const { return items().end(); }
  std::size_t size() const { return items().size(); }
  bool empty() const { return items().empty(); }
  const T& operator[](std::size_t i) const { return items()[i]; }
  const T& at(std::size_t i) const { return items().at(i); }
  const T& front() const { return items().front(); }
  const T& back() const { return items().back(); }

  // Two lists of one vector are equal without a look at their items.
  bool operator==(const SharedList& other) const {
    return m_items == other.m_items || items() == other.items();
  }
  bool operator==(const std::vector<T>& other) const { return items() == other; }

 private:
  static const std::vector<T>& none() {
    static const std::vector<T> nothing;
    return nothing;
  }

  std::shared_ptr<const std::vector<T>> m_items;
};

}  // namespace tarvio::support::state
