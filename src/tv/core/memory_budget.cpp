/*
 * Keeps two byte counters, each with a limit in paragraphs, and ties heap blocks to them. A charge
 * comes first and the real allocation second, so a failed allocation has to give its charge back.
 * Blocks and buffers return theirs on destruction or when assigned over, while TObject does it
 * through its class operators new and delete. The counters are plain shared state without locking.
 */
#include "tv/core/memory_budget.h"

#include <algorithm>
#include <new>
#include <utility>

namespace tv {
namespace {

std::size_t paragraphsToBytes(std::uint32_t paragraphs) { return static_cast<std::size_t>(paragraphs) * kParagraph; }

}  // namespace

MemoryBudget& MemoryBudget::instance() {
  static MemoryBudget budget;
  return budget;
}

void MemoryBudget::setMaxHeapSize(std::uint32_t paragraphs) { max_heap_paragraphs_ = paragraphs; }
std::uint32_t MemoryBudget::maxHeapSize() const { return max_heap_paragraphs_; }
std::size_t MemoryBudget::objectBytesInUse() const { return object_bytes_; }

bool MemoryBudget::lowMemory() const {
  const std::size_t limit = paragraphsToBytes(max_heap_paragraphs_);
  // The limit can be set below what is already in use, so free space is cut off at 0 instead of
  // wrapping. With the default limit of 655,360 bytes, memory is low once more than 651,264 are in
  // use.
  const std::size_t free_bytes = object_bytes_ >= limit ? 0 : limit - object_bytes_;
  return free_bytes < paragraphsToBytes(kLowMemoryReserve);
}

void MemoryBudget::chargeObject(std::size_t bytes) {
  const std::size_t limit = paragraphsToBytes(max_heap_paragraphs_);
  // Comparing with limit - bytes avoids a sum that could overflow; the first test keeps that
  // subtraction from wrapping.
  if (bytes > limit || object_bytes_ > limit - bytes) throw std::bad_alloc();
  object_bytes_ += bytes;
}

void MemoryBudget::releaseObject(std::size_t bytes) noexcept {
  // Blocks that outlive reset() release bytes no longer counted, so the counter stops at 0.
  object_bytes_ = bytes > object_bytes_ ? 0 : object_bytes_ - bytes;
}

void MemoryBudget::setTextPoolSize(std::uint32_t paragraphs) { text_pool_paragraphs_ = paragraphs; }
std::uint32_t MemoryBudget::textPoolSize() const { return text_pool_paragraphs_; }
std::size_t MemoryBudget::textBytesInUse() const { return text_bytes_; }

bool MemoryBudget::reserveText(std::size_t bytes) {
  const std::size_t limit = paragraphsToBytes(text_pool_paragraphs_);
  if (bytes > limit || text_bytes_ > limit - bytes) return false;
  text_bytes_ += bytes;
  return true;
}

void MemoryBudget::releaseText(std::size_t bytes) noexcept {
  text_bytes_ = bytes > text_bytes_ ? 0 : text_bytes_ - bytes;
}

void MemoryBudget::reset() {
  max_heap_paragraphs_ = kDefaultMaxHeapSize;
  text_pool_paragraphs_ = kDefaultTextPoolSize;
  object_bytes_ = 0;
  text_bytes_ = 0;
}

// BudgetedBytes

BudgetedBytes::BudgetedBytes(BudgetedBytes&& o) noexcept
    : data_(std::move(o.data_)), size_(std::exchange(o.size_, 0)), account_(o.account_) {}

BudgetedBytes& BudgetedBytes::operator=(BudgetedBytes&& o) noexcept {
  if (this != &o) {
    // The old charge must go back before size_ and account_ are overwritten, since giveBack picks
    // the counter by account_.
    if (data_) giveBack(size_);
    data_ = std::move(o.data_);
    size_ = std::exchange(o.size_, 0);
    account_ = o.account_;
  }
  return *this;
}

BudgetedBytes::~BudgetedBytes() {
  if (data_) giveBack(size_);
}

bool BudgetedBytes::take(std::size_t size) {
  // A size of 0 still gets one byte, because a non-null data_ is what marks a block as held.
  data_.reset(new (std::nothrow) char[size == 0 ? 1 : size]);
  if (!data_) {
    // size_ is not set yet, and with data_ null the destructor releases nothing, so the charge is
    // returned here.
    giveBack(size);
    return false;
  }
  size_ = size;
  return true;
}

void BudgetedBytes::giveBack(std::size_t bytes) const noexcept {
  MemoryBudget& budget = MemoryBudget::instance();
  account_ == Account::objectHeap ? budget.releaseObject(bytes) : budget.releaseText(bytes);
}

// ObjectHeapBlock

ObjectHeapBlock ObjectHeapBlock::tryAllocate(std::size_t size) {
  ObjectHeapBlock block;
  try {
    MemoryBudget::instance().chargeObject(size);
  } catch (const std::bad_alloc&) {
    return block;
  }
  block.take(size);
  return block;
}

// TextPoolBuffer

TextPoolBuffer TextPoolBuffer::tryAllocate(std::size_t size) {
  TextPoolBuffer buffer;
  if (MemoryBudget::instance().reserveText(size)) buffer.take(size);
  return buffer;
}

bool TextPoolBuffer::resize(std::size_t new_size) {
  if (!data_) {
    TextPoolBuffer fresh = tryAllocate(new_size);
    if (!fresh) return false;
    *this = std::move(fresh);
    return true;
  }
  if (new_size == size_) return true;
  MemoryBudget& budget = MemoryBudget::instance();
  // Only the growth is reserved: from 100 to 160 bytes, 60 more. Old and new arrays exist together
  // during the copy, but the pool counts just one.
  if (new_size > size_ && !budget.reserveText(new_size - size_)) return false;
  std::unique_ptr<char[]> bigger(new (std::nothrow) char[new_size == 0 ? 1 : new_size]);
  if (!bigger) {
    if (new_size > size_) budget.releaseText(new_size - size_);
    return false;
  }
  std::copy(data_.get(), data_.get() + std::min(size_, new_size), bigger.get());
  // A shrinking buffer gives up its surplus only now, when nothing can fail any more; an earlier
  // failure leaves contents and charge as they were.
  if (new_size < size_) budget.releaseText(size_ - new_size);
  data_ = std::move(bigger);
  size_ = new_size;
  return true;
}

// TObject

void* TObject::operator new(std::size_t size) {
  MemoryBudget::instance().chargeObject(size);
  try {
    return ::operator new(size);
  } catch (...) {
    MemoryBudget::instance().releaseObject(size);
    throw;
  }
}

// The virtual destructor makes size that of the object's real class, even through a base pointer,
// so it matches the amount charged by operator new.
void TObject::operator delete(void* p, std::size_t size) noexcept {
  if (p == nullptr) return;
  MemoryBudget::instance().releaseObject(size);
  ::operator delete(p);
}

}  // namespace tv
