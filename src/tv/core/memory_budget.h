#pragma once
// The memory budget: an accounted object heap and a separate pool for the
// editors' text buffers. Sizes are in 16-byte paragraphs, the classic unit, and
// can be set so that tests reach every out-of-memory path.
//
// Every TObject (views, dialogs, windows) is charged to the object heap by its
// class operator new; other heap blocks that count (a mailer's message buffer)
// take an ObjectHeapBlock. A charge that would pass the limit throws
// std::bad_alloc, which the guarded insertion and the dialog runner turn into
// the application's out-of-memory report.

#include <cstddef>
#include <cstdint>
#include <memory>

namespace tv {

inline constexpr std::size_t kParagraph = 16;
inline constexpr std::uint32_t kDefaultMaxHeapSize = 40960;      // paragraphs
inline constexpr std::uint32_t kLowMemoryReserve = 256;          // paragraphs
inline constexpr std::uint32_t kDefaultTextPoolSize = 0x100000;  // paragraphs (16 MiB)

class MemoryBudget {
 public:
  static MemoryBudget& instance();

  // Object heap.
  void setMaxHeapSize(std::uint32_t paragraphs);
  std::uint32_t maxHeapSize() const;
  std::size_t objectBytesInUse() const;
  // True when fewer than kLowMemoryReserve paragraphs of object heap are free.
  bool lowMemory() const;
  // Charges or releases bytes; charge throws std::bad_alloc past the limit.
  void chargeObject(std::size_t bytes);
  void releaseObject(std::size_t bytes) noexcept;

  // Text-buffer pool.
  void setTextPoolSize(std::uint32_t paragraphs);
  std::uint32_t textPoolSize() const;
  std::size_t textBytesInUse() const;
  // Reserves bytes for a text buffer; false (nothing reserved) when short.
  bool reserveText(std::size_t bytes);
  void releaseText(std::size_t bytes) noexcept;

  // Back to the platform defaults with nothing in use (tests).
  void reset();

 private:
  MemoryBudget() = default;
  std::uint32_t max_heap_paragraphs_ = kDefaultMaxHeapSize;
  std::uint32_t text_pool_paragraphs_ = kDefaultTextPoolSize;
  std::size_t object_bytes_ = 0;
  std::size_t text_bytes_ = 0;
};

// Bytes taken from the heap and charged to one of the budget's accounts for
// their lifetime: the charge is given back with them.
class BudgetedBytes {
 public:
  BudgetedBytes(BudgetedBytes&&) noexcept;
  BudgetedBytes& operator=(BudgetedBytes&&) noexcept;
  ~BudgetedBytes();

  explicit operator bool() const { return data_ != nullptr; }
  char* data() { return data_.get(); }
  const char* data() const { return data_.get(); }
  std::size_t size() const { return size_; }

 protected:
  enum class Account { objectHeap, textPool };
  explicit BudgetedBytes(Account account) : account_(account) {}
  // Takes size bytes from the heap for a charge already made; false, with
  // the charge given back, when the heap has none.
  bool take(std::size_t size);
  void giveBack(std::size_t bytes) const noexcept;

  std::unique_ptr<char[]> data_;
  std::size_t size_ = 0;

 private:
  Account account_;
};

// A block of bytes charged to the object heap for its lifetime.
class ObjectHeapBlock : public BudgetedBytes {
 public:
  // An empty block when the heap cannot hold size more bytes (no throw).
  static ObjectHeapBlock tryAllocate(std::size_t size);
  ObjectHeapBlock() : BudgetedBytes(Account::objectHeap) {}
};

// A text buffer taken from the text pool; resizing keeps the contents.
class TextPoolBuffer : public BudgetedBytes {
 public:
  // An empty buffer when the pool cannot give size bytes.
  static TextPoolBuffer tryAllocate(std::size_t size);
  TextPoolBuffer() : BudgetedBytes(Account::textPool) {}

  // Grows or shrinks to new_size keeping the first min(size, new_size) bytes;
  // false (unchanged) when the pool cannot give the difference.
  bool resize(std::size_t new_size);
};

// Base of every framework object that the object heap accounts for.
class TObject {
 public:
  virtual ~TObject() = default;
  static void* operator new(std::size_t size);
  static void operator delete(void* p, std::size_t size) noexcept;
};

}  // namespace tv
