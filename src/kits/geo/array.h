#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <vector>

namespace geo {

// A read-only sequence that either owns its elements (built in this process) or lies in place in
// a prepared file's memory map, which it keeps alive. Owned arrays may still grow while they are
// being built; a mapped one is never written.
template <typename T>
class Array {
 public:
  Array() = default;
  Array(std::vector<T> owned) : owned_(std::move(owned)) {}  // NOLINT: a vector is an owned array

  // Elements in place inside memory that `keepAlive` owns.
  static Array mapped(std::span<const T> elements, std::shared_ptr<const void> keepAlive) {
    Array array;
    array.mapped_ = elements.data();
    array.mappedSize_ = elements.size();
    array.keepAlive_ = std::move(keepAlive);
    array.isMapped_ = true;
    return array;
  }

  bool isMapped() const { return isMapped_; }
  const T* data() const { return isMapped_ ? mapped_ : owned_.data(); }
  std::size_t size() const { return isMapped_ ? mappedSize_ : owned_.size(); }
  bool empty() const { return size() == 0; }
  const T& operator[](std::size_t i) const { return data()[i]; }
  const T* begin() const { return data(); }
  const T* end() const { return data() + size(); }
  const T& front() const { return data()[0]; }
  const T& back() const { return data()[size() - 1]; }
  std::span<const T> span() const { return {data(), size()}; }

  // While building: the mutators below are for owned arrays only (a mapped array is read-only
  // memory; reading through these is fine, writing would fault).
  std::vector<T>& owned() { return owned_; }
  T& operator[](std::size_t i) { return writable()[i]; }
  T* begin() { return writable(); }
  T* end() { return writable() + size(); }
  T& back() { return writable()[size() - 1]; }
  void push_back(const T& value) { owned_.push_back(value); }
  void push_back(T&& value) { owned_.push_back(std::move(value)); }
  template <typename... Args>
  T& emplace_back(Args&&... args) {
    return owned_.emplace_back(std::forward<Args>(args)...);
  }
  void reserve(std::size_t n) { owned_.reserve(n); }
  void resize(std::size_t n) { owned_.resize(n); }
  void resize(std::size_t n, const T& value) { owned_.resize(n, value); }
  void assign(std::size_t n, const T& value) { owned_.assign(n, value); }

 private:
  T* writable() { return isMapped_ ? const_cast<T*>(mapped_) : owned_.data(); }

  std::vector<T> owned_;
  const T* mapped_ = nullptr;
  std::size_t mappedSize_ = 0;
  std::shared_ptr<const void> keepAlive_;
  bool isMapped_ = false;
};

}  // namespace geo
