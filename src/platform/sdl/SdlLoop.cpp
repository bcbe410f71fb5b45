/*
 * Turns SDL events, timers, posted tasks and polling hooks into one ordered turn that ends in a
 * frame when one is due. Timers and hooks also set how long the next turn may sleep. mutex_ guards
 * only posted_ and quit_, so post, requestQuit and quitRequested can be called from other threads;
 * timers, hooks and frame state have no lock and belong to the loop's thread. Due times all come
 * from secondsSinceStart, so a test's clock moves everything together.
 */
#include "platform/sdl/SdlLoop.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "platform/sdl/SdlWindow.h"

namespace lumeno::platform {

namespace {

// The longest the loop lets frames pile up before it stops catching up: a
// stalled loop (a slow GPU, a debugger) resumes at the normal pace.
constexpr double MaxFrameBacklogSeconds = 0.25;

Key translateKey(SDL_Keycode code) {
  switch (code) {
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_DELETE: return Key::Delete;
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    case SDLK_HOME: return Key::Home;
    case SDLK_END: return Key::End;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Key::Enter;
    case SDLK_TAB: return Key::Tab;
    case SDLK_ESCAPE: return Key::Escape;
    case SDLK_a: return Key::A;
    case SDLK_c: return Key::C;
    case SDLK_v: return Key::V;
    case SDLK_x: return Key::X;
    case SDLK_SPACE: return Key::Space;
    case SDLK_q: return Key::Q;
    case SDLK_0: case SDLK_KP_0: return Key::Digit0;
    case SDLK_1: case SDLK_KP_1: return Key::Digit1;
    case SDLK_2: case SDLK_KP_2: return Key::Digit2;
    case SDLK_3: case SDLK_KP_3: return Key::Digit3;
    case SDLK_4: case SDLK_KP_4: return Key::Digit4;
    case SDLK_5: case SDLK_KP_5: return Key::Digit5;
    case SDLK_6: case SDLK_KP_6: return Key::Digit6;
    case SDLK_7: case SDLK_KP_7: return Key::Digit7;
    case SDLK_8: case SDLK_KP_8: return Key::Digit8;
    case SDLK_9: case SDLK_KP_9: return Key::Digit9;
    default: return Key::Other;
  }
}

}  // namespace

SdlLoop::SdlLoop(Seconds clock) : start_(Clock::now()), clock_(std::move(clock)) {
  SDL_InitSubSystem(SDL_INIT_EVENTS | SDL_INIT_TIMER);
  wakeEvent_ = SDL_RegisterEvents(1);
}

SdlLoop::~SdlLoop() { SDL_QuitSubSystem(SDL_INIT_EVENTS | SDL_INIT_TIMER); }

double SdlLoop::secondsSinceStart() const {
  if (clock_) return clock_();
  return std::chrono::duration<double>(Clock::now() - start_).count();
}

void SdlLoop::post(std::function<void()> task) {
  {
    std::lock_guard lock(mutex_);
    posted_.push_back(std::move(task));
  }
  // The task is queued before the wake event goes out, so a loop sleeping in SDL_WaitEventTimeout
  // finds it on waking. dispatchEvent ignores the event itself; it is there to end the sleep.
  SDL_Event wake{};
  wake.type = wakeEvent_;
  SDL_PushEvent(&wake);
}

Scheduler::TimerId SdlLoop::startTimer(double seconds, std::function<void()> task) {
  TimerId id = nextTimer_++;
  timers_[id] = Timer{secondsSinceStart() + std::max(seconds, 0.0), std::move(task)};
  return id;
}

void SdlLoop::cancelTimer(TimerId id) { timers_.erase(id); }

SdlLoop::TurnHookId SdlLoop::addTurnHook(std::function<double()> hook) {
  TurnHookId id = nextHook_++;
  hooks_[id] = std::move(hook);
  hookDue_ = 0;  // a new hook runs on the coming turn without waiting
  return id;
}

void SdlLoop::removeTurnHook(TurnHookId id) { hooks_.erase(id); }

void SdlLoop::requestQuit() {
  {
    std::lock_guard lock(mutex_);
    // Stays set for good, so a request made before run() lets it return without a single turn.
    quit_ = true;
  }
  SDL_Event wake{};
  wake.type = wakeEvent_;
  SDL_PushEvent(&wake);
}

bool SdlLoop::quitRequested() const {
  std::lock_guard lock(mutex_);
  return quit_;
}

void SdlLoop::dispatchEvent(const SDL_Event& event, SdlWindow& window, WindowListener& listener) {
  switch (event.type) {
    case SDL_QUIT:
      listener.onQuitRequested();
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (event.button.button == SDL_BUTTON_LEFT)
        listener.onPointer(PointerEvent{PointerAction::Down, double(event.button.x), double(event.button.y)});
      break;
    case SDL_MOUSEBUTTONUP:
      if (event.button.button == SDL_BUTTON_LEFT)
        listener.onPointer(PointerEvent{PointerAction::Up, double(event.button.x), double(event.button.y)});
      break;
    case SDL_MOUSEMOTION:
      listener.onPointer(PointerEvent{PointerAction::Move, double(event.motion.x), double(event.motion.y)});
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      KeyEvent key;
      key.key = translateKey(event.key.keysym.sym);
      key.down = event.type == SDL_KEYDOWN;
      key.shift = (event.key.keysym.mod & KMOD_SHIFT) != 0;
      // The Command or Windows key counts as Ctrl, so shortcuts need a single test.
      key.ctrl = (event.key.keysym.mod & (KMOD_CTRL | KMOD_GUI)) != 0;
      key.repeat = event.key.repeat != 0;
      listener.onKey(key);
      break;
    }
    case SDL_TEXTINPUT:
      listener.onTextInput(event.text.text);
      break;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          window.noteSize(event.window.data1, event.window.data2);
          listener.onResize(event.window.data1, event.window.data2);
          pictureLost();
          break;
        case SDL_WINDOWEVENT_MINIMIZED:
          window.noteMinimised(true);
          break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:
          window.noteMinimised(false);
          pictureLost();
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          listener.onActivate();
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          listener.onDeactivate();
          break;
        default:
          break;
      }
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      listener.onActivate();
      pictureLost();
      break;
    default:
      break;
  }
}

// Sets the count instead of adding to it: with 2 frames left, another resize makes it 3, not 5, so
// a burst of events does not pile up redraws.
void SdlLoop::pictureLost() { framesOwed_ = SdlWindow::FramesAfterWindowEvent; }

void SdlLoop::fireDueTimers() {
  // Read once, so a task that restarts its timer with a positive delay waits for a later call.
  const double now = secondsSinceStart();
  for (;;) {
    auto next = timers_.end();
    // The map is searched afresh after each task, since a task may start or cancel timers. At 1.2,
    // timers due at 1.0 and 0.5 fire as 0.5, then 1.0; equal times fire in the order started, as
    // ids rise and the comparison is strict.
    for (auto it = timers_.begin(); it != timers_.end(); ++it)
      if (it->second.due <= now && (next == timers_.end() || it->second.due < next->second.due)) next = it;
    if (next == timers_.end()) return;
    // Taken out before it runs, so the task may cancel its own id without destroying the function
    // being executed.
    auto task = std::move(next->second.task);
    timers_.erase(next);
    task();
  }
}

void SdlLoop::runPostedTasks() {
  std::deque<std::function<void()>> turn;
  {
    std::lock_guard lock(mutex_);
    // Taking the whole queue lets the tasks run unlocked, so they can call post() without
    // deadlock. What they post waits for the next turn, which then skips its sleep.
    turn.swap(posted_);
  }
  for (auto& task : turn) task();
}

void SdlLoop::runTurnHooks() {
  // Reset before the hooks run: a hook that adds another sets this to 0, and the minimum below
  // keeps it. Wishes of 0.5, -1 and 0.02 given at time 10 make it 10.02.
  hookDue_ = std::numeric_limits<double>::infinity();
  // A hook may remove itself or others; walk a copy of the ids.
  std::vector<TurnHookId> ids;
  ids.reserve(hooks_.size());
  for (auto& entry : hooks_) ids.push_back(entry.first);
  for (TurnHookId id : ids) {
    auto it = hooks_.find(id);
    if (it == hooks_.end()) continue;
    auto hook = it->second;  // the hook may remove itself while it runs
    const double wanted = hook();
    if (wanted >= 0) hookDue_ = std::min(hookDue_, secondsSinceStart() + wanted);
  }
}

double SdlLoop::secondsToWait() const {
  double until = std::min(nextFrameDue_, hookDue_);
  for (const auto& [id, timer] : timers_) until = std::min(until, timer.due);
  return std::max(0.0, until - secondsSinceStart());
}

bool SdlLoop::runTurn(SdlWindow& window, WindowListener& listener, bool wait) {
  double now = secondsSinceStart();
  bool hasPosted;
  {
    std::lock_guard lock(mutex_);
    hasPosted = !posted_.empty();
  }
  SDL_Event event;
  if (wait && !hasPosted && now < nextFrameDue_) {
    // Rounded up, so 4.2 ms becomes 5: rounding down would end the sleep early and spin through
    // empty turns. The frame time is finite, which keeps the cast in range when no hook has a
    // wish.
    int ms = static_cast<int>(std::ceil(secondsToWait() * 1000.0));
    if (ms > 0 && SDL_WaitEventTimeout(&event, ms)) dispatchEvent(event, window, listener);
  }
  while (SDL_PollEvent(&event)) dispatchEvent(event, window, listener);

  // This work comes before the frame so that the frame can show its results; a task posted by a
  // timer still runs in this turn.
  fireDueTimers();
  runPostedTasks();
  runTurnHooks();

  now = secondsSinceStart();
  if (now < nextFrameDue_) return false;
  // Due at 2.0 and now 2.1, the debt is kept and the coming turns tick without sleeping until it
  // is gone. At 3.0 it is over the limit, so the missed frames are dropped and the next is due at
  // about 3.017.
  if (now - nextFrameDue_ > MaxFrameBacklogSeconds) nextFrameDue_ = now;
  nextFrameDue_ += 1.0 / FramesPerSecond;
  // Counts ticks, drawn or not; the return value is true for both as well.
  ++frames_;
  const bool drawable = window.isDrawable();
  // A frame owed to a window event is drawn whole and shown; a window that
  // cannot show it (minimised) is owed it still.
  const bool owed = drawable && framesOwed_ > 0;
  if (owed) {
    --framesOwed_;
    listener.onPictureLost();
  }
  listener.onFrame();
  // A frame like the last one shown is neither cleared, nor drawn, nor swapped.
  if (drawable && (owed || listener.frameChanged())) {
    window.beginFrame();
    listener.onDraw();
    window.swap();
  }
  return true;
}

int SdlLoop::run(SdlWindow& window, WindowListener& listener) {
  // Time between construction and this call is not counted as backlog, and the first turn has a
  // frame due at once.
  nextFrameDue_ = secondsSinceStart();
  while (!quitRequested()) runTurn(window, listener, true);
  return 0;
}

}  // namespace lumeno::platform
