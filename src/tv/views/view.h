#pragma once
// TView: the base of everything on the screen. A view is a rectangle in its
// owner's coordinates that draws itself, handles events and carries state.
//
// Ownership: a view belongs to the TGroup it is inserted into (see group.h);
// a view that is not inserted belongs to whoever made it (a std::unique_ptr).
//
// Drawing: draw() paints the view's whole area, through the write* calls,
// every time it is called; the program repaints the screen back to front
// whenever something asked for it (drawView), so a view never has to know
// what lies in front of it. Writes are clipped to the view and its owners.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "tv/core/cells.h"
#include "tv/core/colors.h"
#include "tv/core/command_set.h"
#include "tv/core/event.h"
#include "tv/core/geometry.h"
#include "tv/core/memory_budget.h"

namespace tv {

class TGroup;

// State flags (TView::state).
inline constexpr std::uint16_t sfVisible = 0x0001;
inline constexpr std::uint16_t sfCursorVis = 0x0002;
inline constexpr std::uint16_t sfCursorIns = 0x0004;  // block cursor (overwrite)
inline constexpr std::uint16_t sfShadow = 0x0008;
inline constexpr std::uint16_t sfActive = 0x0010;
inline constexpr std::uint16_t sfSelected = 0x0020;
inline constexpr std::uint16_t sfFocused = 0x0040;
inline constexpr std::uint16_t sfDragging = 0x0080;
inline constexpr std::uint16_t sfDisabled = 0x0100;
inline constexpr std::uint16_t sfModal = 0x0200;
inline constexpr std::uint16_t sfDefault = 0x0400;
inline constexpr std::uint16_t sfExposed = 0x0800;

// Option flags (TView::options).
inline constexpr std::uint16_t ofSelectable = 0x0001;
inline constexpr std::uint16_t ofTopSelect = 0x0002;
inline constexpr std::uint16_t ofFirstClick = 0x0004;
inline constexpr std::uint16_t ofFramed = 0x0008;
inline constexpr std::uint16_t ofPreProcess = 0x0010;
inline constexpr std::uint16_t ofPostProcess = 0x0020;
inline constexpr std::uint16_t ofBuffered = 0x0040;
inline constexpr std::uint16_t ofTileable = 0x0080;
inline constexpr std::uint16_t ofCenterX = 0x0100;
inline constexpr std::uint16_t ofCenterY = 0x0200;
inline constexpr std::uint16_t ofCentered = 0x0300;
inline constexpr std::uint16_t ofValidate = 0x0400;

// Grow modes: how a view follows a change of its owner's size.
inline constexpr std::uint8_t gfGrowLoX = 0x01;
inline constexpr std::uint8_t gfGrowLoY = 0x02;
inline constexpr std::uint8_t gfGrowHiX = 0x04;
inline constexpr std::uint8_t gfGrowHiY = 0x08;
inline constexpr std::uint8_t gfGrowAll = 0x0F;
inline constexpr std::uint8_t gfGrowRel = 0x10;

// Drag modes.
inline constexpr std::uint8_t dmDragMove = 0x01;
inline constexpr std::uint8_t dmDragGrow = 0x02;
inline constexpr std::uint8_t dmLimitLoX = 0x10;
inline constexpr std::uint8_t dmLimitLoY = 0x20;
inline constexpr std::uint8_t dmLimitHiX = 0x40;
inline constexpr std::uint8_t dmLimitHiY = 0x80;
inline constexpr std::uint8_t dmLimitAll = 0xF0;

// Help context of a view without one.
inline constexpr std::uint16_t hcNoContext = 0;

class TView : public TObject {
 public:
  explicit TView(const TRect& bounds);
  ~TView() override;
  TView(const TView&) = delete;
  TView& operator=(const TView&) = delete;

  // Geometry, in the owner's coordinates.
  TRect getBounds() const;
  TRect getExtent() const;  // (0,0)-(size)
  TRect getClipRect() const;
  virtual void changeBounds(const TRect& bounds);
  virtual void calcBounds(TRect& bounds, TPoint delta);  // follows growMode
  virtual void sizeLimits(TPoint& min, TPoint& max);
  void locate(TRect bounds);  // clamps to sizeLimits, then changeBounds
  void moveTo(int x, int y);
  void growTo(int x, int y);
  void setBounds(const TRect& bounds);
  TPoint makeGlobal(TPoint local) const;
  TPoint makeLocal(TPoint global) const;
  bool mouseInView(TPoint global) const;
  bool containsMouse(const TEvent& event) const;

  // Drawing.
  virtual void draw();
  void drawView();  // asks for a repaint when the view is exposed
  bool exposed() const;
  void writeBuf(int x, int y, int w, int h, const TCell* cells);
  void writeLine(int x, int y, int w, int h, const TDrawBuffer& buffer);
  void writeChar(int x, int y, char32_t ch, TAttr attr, int count);
  void writeStr(int x, int y, std::string_view text, TAttr attr);
  // The attribute of a colour role, as the owner chain's palette family maps it.
  virtual TAttr getColor(ColorRole role) const;

  // Cursor (local coordinates).
  void setCursor(int x, int y);
  void showCursor();
  void hideCursor();
  void normalCursor();
  void blockCursor();
  virtual void resetCursor();  // places the hardware cursor for the focused view

  // State and options.
  virtual void setState(std::uint16_t state_flag, bool enable);
  bool getState(std::uint16_t state_flags) const { return (state & state_flags) == state_flags; }
  void show();
  void hide();
  bool focus();  // makes this view the focused one; false when a validation refused
  void select();
  void makeFirst();
  void putInFrontOf(TView* target);  // nullptr: to the back

  // Events.
  virtual void handleEvent(TEvent& event);
  virtual void getEvent(TEvent& event);        // the program's next event
  virtual void putEvent(const TEvent& event);  // queued as the next event
  void clearEvent(TEvent& event) { event.clear(this); }
  bool eventAvail();
  bool mouseEvent(TEvent& event, std::uint16_t mask);  // tracks until an event of mask
  void keyEvent(TEvent& event);
  // Runs this view as a modal one; see TGroup::execView. The default returns cmCancel.
  virtual std::uint16_t execute();
  virtual void endModal(std::uint16_t command);
  // Whether the view agrees to command (cmValid after creation, cmQuit, cmClose,
  // cmOK...). The default agrees.
  virtual bool valid(std::uint16_t command);

  // Enabled commands, program-wide; a change is broadcast (cmCommandSetChanged).
  static bool commandEnabled(Command command);
  static void enableCommand(Command command);
  static void disableCommand(Command command);
  static void enableCommands(const TCommandSet& commands);
  static void disableCommands(const TCommandSet& commands);
  static void getCommands(TCommandSet& commands);
  static void setCommands(const TCommandSet& commands);

  // Data transfer by layout (see TGroup::getData): dataSize bytes are copied
  // from or to rec, which points into a packed record.
  virtual std::size_t dataSize();
  virtual void getData(void* rec);
  virtual void setData(const void* rec);

  virtual std::uint16_t getHelpCtx();
  // Moves or resizes by the mouse (or the keyboard after cmResize).
  void dragView(TEvent& event, std::uint8_t mode, TRect limits, TPoint min_size, TPoint max_size);

  // The view on top of the modal chain this view belongs to.
  TView* TopView();
  TGroup* owner() const { return owner_; }
  TView* nextView() const;  // the next sibling in Z-order (towards the back)
  TView* prevView() const;

  // Called once after the view was inserted and its owner is in place.
  virtual void awaken();

  TPoint origin;
  TPoint size;
  TPoint cursor;
  std::uint8_t growMode = 0;
  std::uint8_t dragMode = dmLimitLoY;
  std::uint16_t helpCtx = hcNoContext;
  std::uint16_t state = sfVisible;
  std::uint16_t options = 0;
  std::uint16_t eventMask = evMouseDown | evKeyDown | evCommand;

 protected:
  // Gives the cells of local rectangle r the attribute attr, keeping their
  // characters (shadows); clipped like every write.
  void shadeArea(const TRect& r, TAttr attr);
  // The enabled set and whether it changed since the program last told its
  // views (it broadcasts cmCommandSetChanged before it waits for an event).
  static TCommandSet curCommandSet;
  static bool commandSetChanged;
  // The set a program starts with: everything but the window commands
  // (cmZoom, cmClose, cmResize, cmNext, cmPrev), which a selected window enables.
  static TCommandSet initialCommands();

 private:
  friend class TGroup;
  // Writes count cells at local (x, y), clipped to this view and its owners.
  void writeCells(int x, int y, const TCell* cells, int count);
  // The screen rectangle this view may write to (its area clipped by every
  // owner and the screen).
  TRect globalClip() const;
  void moveGrow(TPoint p, TPoint s, const TRect& limits, TPoint min_size, TPoint max_size, std::uint8_t mode);
  TGroup* owner_ = nullptr;
};

// Sends a message event straight to receiver's handleEvent; returns what the
// handler left in infoPtr when it cleared the event, else nullptr.
void* message(TView* receiver, std::uint16_t what, Command command, void* info_ptr);

}  // namespace tv
