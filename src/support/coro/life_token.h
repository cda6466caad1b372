#pragma once

#include <memory>
#include <utility>

namespace tarvio::support {

// "Still alive after an await": the owner holds a LifeToken as a member; a step that waits takes
// a watch before its first wait and asks `alive()` after every one, before it touches the owner.
// The watch ends with the token: when the owner is destroyed, or earlier with `end()` (first
// thing in a destructor whose body still runs code a resumed step must not meet).
class LifeToken {
 public:
  class Watch {
   public:
    Watch() = default;
    bool alive() const { return !m_life.expired(); }
    bool expired() const { return m_life.expired(); }

   private:
    friend class LifeToken;
    explicit Watch(std::weak_ptr<const int> life) : m_life(std::move(life)) {}
    std::weak_ptr<const int> m_life;
  };

  LifeToken() = default;
  LifeToken(const LifeToken&) = delete;
  LifeToken& operator=(const LifeToken&) = delete;

  Watch watch() const { return Watch(m_life); }
  void end() { m_life.reset(); }

 private:
  std::shared_ptr<const int> m_life = std::make_shared<const int>(0);
};

}  // namespace tarvio::support
