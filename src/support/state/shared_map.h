#pragma once

#include <cstddef>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <utility>

namespace tarvio::support::state {

// An immutable map whose copies share one tree, and whose values are shared between the
// versions a change makes: a state that is replaced whole at each merge (the guide's now and
// next of thousands of channels) keeps each value once, however many copies of the state the
// container and its readers hold. A change makes a new tree of pointers; a value that did not
// change is not copied.
template <typename K, typename V>
class SharedMap {
 public:
  using Tree = std::map<K, std::shared_ptr<const V>>;
  using const_iterator = typename Tree::const_iterator;

  SharedMap() = default;
  SharedMap(std::initializer_list<std::pair<const K, V>> items) {
    Tree tree;
    for (const auto& [key, value] : items) tree.emplace(key, std::make_shared<const V>(value));
    adopt(std::move(tree));
  }

  // The value at key, or null; valid while this map (or a copy of it) lives.
  const V* find(const K& key) const {
    const auto& t = tree();
    const auto it = t.find(key);
    return it == t.end() ? nullptr : it->second.get();
  }
  bool contains(const K& key) const { return find(key) != nullptr; }
  std::size_t count(const K& key) const { return contains(key) ? 1 : 0; }
  // Throws std::out_of_range when absent.
  const V& at(const K& key) const { return *tree().at(key); }
  std::size_t size() const { return tree().size(); }
  bool empty() const { return tree().empty(); }
  // Pairs of key and shared value.
  const_iterator begin() const { return tree().begin(); }
  const_iterator end() const { return tree().end(); }

  // The changes of one merge, applied together onto a new tree.
  class Edit {
   public:
    explicit Edit(const SharedMap& from) : m_from(from.m_tree) {}
    // An equal value keeps the one already shared.
    void put(const K& key, V value) {
      if (const V* old = current(key); old && *old == value) return;
      tree()[key] = std::make_shared<const V>(std::move(value));
    }
    SharedMap done() && {
      SharedMap out;
      if (m_tree) {
        out.adopt(std::move(*m_tree));
      } else {
        out.m_tree = m_from;
      }
      return out;
    }

   private:
    const V* current(const K& key) const {
      const Tree* t = m_tree ? &*m_tree : m_from.get();
      if (!t) return nullptr;
      const auto it = t->find(key);
      return it == t->end() ? nullptr : it->second.get();
    }
    Tree& tree() {
      if (!m_tree) m_tree.emplace(m_from ? *m_from : Tree{});
      return *m_tree;
    }

    std::shared_ptr<const Tree> m_from;
    std::optional<Tree> m_tree;
  };

  // Two maps of one tree are equal without a look at their values.
  bool operator==(const SharedMap& other) const {
    if (m_tree == other.m_tree) return true;
    const auto& a = tree();
    const auto& b = other.tree();
    if (a.size() != b.size()) return false;
    for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j) {
      if (i->first != j->first) return false;
      if (i->second != j->second && !(*i->second == *j->second)) return false;
    }
    return true;
  }
  bool operator==(const std::map<K, V>& other) const {
    const auto& a = tree();
    if (a.size() != other.size()) return false;
    auto j = other.begin();
    for (auto i = a.begin(); i != a.end(); ++i, ++j) {
      if (i->first != j->first || !(*i->second == j->second)) return false;
    }
    return true;
  }

 private:
  void adopt(Tree tree) {
    m_tree = tree.empty() ? nullptr : std::make_shared<const Tree>(std::move(tree));
  }
  const Tree& tree() const { return m_tree ? *m_tree : none(); }
  static const Tree& none() {
    static const Tree nothing;
    return nothing;
  }

  std::shared_ptr<const Tree> m_tree;
};

}  // namespace tarvio::support::state
