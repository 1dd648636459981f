#pragma once
// Points and rectangles in character cells. A rectangle covers the columns
// a.x .. b.x-1 and the rows a.y .. b.y-1 (right and bottom edges exclusive).

namespace tv {

struct TPoint {
  int x = 0;
  int y = 0;

  friend constexpr bool operator==(TPoint, TPoint) = default;
  constexpr TPoint& operator+=(TPoint o) {
    x += o.x;
    y += o.y;
    return *this;
  }
  constexpr TPoint& operator-=(TPoint o) {
    x -= o.x;
    y -= o.y;
    return *this;
  }
  friend constexpr TPoint operator+(TPoint l, TPoint r) { return l += r; }
  friend constexpr TPoint operator-(TPoint l, TPoint r) { return l -= r; }
};

struct TRect {
  TPoint a;
  TPoint b;

  constexpr TRect() = default;
  constexpr TRect(int ax, int ay, int bx, int by) : a{ax, ay}, b{bx, by} {}
  constexpr TRect(TPoint p1, TPoint p2) : a(p1), b(p2) {}

  // Moves both corners by (dx, dy).
  constexpr TRect& move(int dx, int dy) {
    a += {dx, dy};
    b += {dx, dy};
    return *this;
  }
  // Grows by dx columns on the left and right and dy rows on the top and bottom.
  constexpr TRect& grow(int dx, int dy) {
    a -= {dx, dy};
    b += {dx, dy};
    return *this;
  }
  // Becomes the intersection with r (empty when they do not overlap).
  constexpr TRect& intersect(const TRect& r) {
    a.x = a.x > r.a.x ? a.x : r.a.x;
    a.y = a.y > r.a.y ? a.y : r.a.y;
    b.x = b.x < r.b.x ? b.x : r.b.x;
    b.y = b.y < r.b.y ? b.y : r.b.y;
    return *this;
  }
  // Becomes the smallest rectangle covering both.
  constexpr TRect& Union(const TRect& r) {
    a.x = a.x < r.a.x ? a.x : r.a.x;
    a.y = a.y < r.a.y ? a.y : r.a.y;
    b.x = b.x > r.b.x ? b.x : r.b.x;
    b.y = b.y > r.b.y ? b.y : r.b.y;
    return *this;
  }
  constexpr bool contains(TPoint p) const { return p.x >= a.x && p.x < b.x && p.y >= a.y && p.y < b.y; }
  constexpr bool empty() const { return a.x >= b.x || a.y >= b.y; }
  constexpr int width() const { return b.x - a.x; }
  constexpr int height() const { return b.y - a.y; }
  friend constexpr bool operator==(const TRect&, const TRect&) = default;
};

}  // namespace tv
