#pragma once

#include <cstddef>
#include <iterator>
#include <stdexcept>
#include <type_traits>

namespace geo {

// A read-only list whose items are made on access from an index: `read(i)` gives the i-th item,
// a small value that looks into tables lying elsewhere (a prepared file's mapping, or the tables
// a region was built into). Lists of the region's items are used in place this way.
template <typename Read>
class IndexedRange {
 public:
  using value_type = std::remove_cvref_t<std::invoke_result_t<const Read&, std::size_t>>;
  using size_type = std::size_t;

  class iterator {
   public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = IndexedRange::value_type;
    using difference_type = std::ptrdiff_t;
    using reference = value_type;  // items are made on access
    // What `->` on a made item points at: the item, kept for as long as the expression lasts.
    struct pointer {
      value_type item;
      const value_type* operator->() const { return &item; }
    };

    iterator() = default;
    iterator(Read read, std::size_t index) : read_(read), index_(index) {}

    value_type operator*() const { return read_(index_); }
    pointer operator->() const { return {read_(index_)}; }
    value_type operator[](difference_type n) const { return read_(index_ + n); }
    iterator& operator++() { return ++index_, *this; }
    iterator operator++(int) { return {read_, index_++}; }
    iterator& operator--() { return --index_, *this; }
    iterator operator--(int) { return {read_, index_--}; }
    iterator& operator+=(difference_type n) { return index_ += n, *this; }
    iterator& operator-=(difference_type n) { return index_ -= n, *this; }
    friend iterator operator+(iterator it, difference_type n) { return it += n; }
    friend iterator operator+(difference_type n, iterator it) { return it += n; }
    friend iterator operator-(iterator it, difference_type n) { return it -= n; }
    friend difference_type operator-(const iterator& a, const iterator& b) {
      return static_cast<difference_type>(a.index_) - static_cast<difference_type>(b.index_);
    }
    // Iterators of one list compare by position (two calls of a region's `roads()` are one list).
    friend bool operator==(const iterator& a, const iterator& b) { return a.index_ == b.index_; }
    friend auto operator<=>(const iterator& a, const iterator& b) { return a.index_ <=> b.index_; }

   private:
    Read read_{};
    std::size_t index_ = 0;
  };
  using const_iterator = iterator;

  IndexedRange() = default;
  IndexedRange(Read read, std::size_t size) : read_(read), size_(size) {}

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  value_type operator[](std::size_t i) const { return read_(i); }
  value_type at(std::size_t i) const {
    if (i >= size_) throw std::out_of_range("IndexedRange::at");
    return read_(i);
  }
  value_type front() const { return read_(0); }
  value_type back() const { return read_(size_ - 1); }
  iterator begin() const { return {read_, 0}; }
  iterator end() const { return {read_, size_}; }

 private:
  Read read_{};
  std::size_t size_ = 0;
};

}  // namespace geo
