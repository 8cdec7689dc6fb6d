/*
 * Moves values over time: an entry joins a Track, which reads and writes the value, to its
 * settings and start time, and advance() turns the clock into a pass number and a progress within
 * that pass. An entry with a target must be anchored before its track is touched, then it begins,
 * is stepped and ends up done. Done entries are only marked, and stay in the list until sweep()
 * erases them. Animations started during the walk wait in incoming_, so the list does not grow
 * under the loop.
 */
#include "platform/tween/tween.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/scene/engine.h"
#include "platform/scene/object.h"
#include "platform/scene/scene.h"

namespace platform::tween {
namespace {

constexpr const char* kTweenerObject = "__tweener";
constexpr double kTimeSlack = 1e-6;  // absorbs the rounding of summed frame steps

// Rides on an animated object; its end (with the object) tells the tweener the object is gone.
class TweenAnchor : public Component {
  ESTANTE_COMPONENT(TweenAnchor)
 public:
  // Entries hold the same flag through a shared pointer, so they can still read it after the
  // anchor itself is freed.
  ~TweenAnchor() override { *alive_ = false; }
  std::shared_ptr<const bool> alive() const { return alive_; }

 protected:
  void on_destroy() override { *alive_ = false; }

 private:
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

double now(bool real_time) {
  Engine* e = Engine::current();
  if (!e) return 0;
  return real_time ? e->clock().real_time() : e->clock().time();
}

}  // namespace

// ---- ValueTrack ----

ValueTrack::ValueTrack(int size, Read read, Write write, Values to, Prepare prepare)
    : size_(size), read_(std::move(read)), write_(std::move(write)), to_(to), prepare_(std::move(prepare)) {}

// end_ is taken afresh from to_, so prepare_ can rewrite the end without losing the requested one.
void ValueTrack::begin() {
  from_ = read_();
  end_ = to_;
  if (prepare_) prepare_(from_, end_);
}

// Numbers past size_ keep their start values. From 10 to 15 at eased 0.5 with two passes done
// gives 10 + 5 * 2.5 = 22.5.
void ValueTrack::apply(float eased, int pass_offset) {
  Values v = from_;
  for (int i = 0; i < size_; ++i) v[i] = from_[i] + (end_[i] - from_[i]) * (eased + static_cast<float>(pass_offset));
  write_(v);
}

// ---- Tweener ----

struct Tweener::Entry {
  TweenId id = 0;
  Object* target = nullptr;
  std::string target_name;  // with the component count: the object looked for until anchored
  std::size_t target_components = 0;
  std::shared_ptr<const bool> alive;  // set once anchored
  std::unique_ptr<Track> track;
  Settings settings;
  double start_time = 0;
  bool begun = false;
  bool done = false;
  bool completed = false;  // done by reaching the end (its callback is due)
};

Tweener::Tweener() = default;
Tweener::~Tweener() = default;

TweenId Tweener::start(Object* target, std::unique_ptr<Track> track, Settings settings) {
  if (!Engine::current() || !track) return 0;
  if (target && target->destroying()) return 0;
  auto e = std::make_unique<Entry>();
  e->id = next_id_++;
  e->target = target;
  if (target) {
    e->target_name = target->name();
    e->target_components = target->components().size();
  }
  e->track = std::move(track);
  // The clock is read here, before settings is moved away; the delay counts from this moment.
  e->start_time = now(settings.real_time);
  e->settings = std::move(settings);
  // Saved first, because e is empty once it has been moved into a list.
  TweenId id = e->id;
  (advancing_ ? incoming_ : entries_).push_back(std::move(e));
  return id;
}

void Tweener::kill(TweenId id, Ending ending) {
  for (auto* list : {&entries_, &incoming_})
    for (auto& e : *list) {
      if (e->id != id || e->done) continue;
      if (ending == Ending::Stop) {
        e->done = true;
        return;
      }
      if (e->target && (!e->alive || !*e->alive)) {  // not checked yet, or gone: no writes
        e->done = true;
        return;
      }
      // Completing during the delay still needs the start values, since the end may be relative to
      // them.
      if (!e->begun) e->track->begin();
      e->begun = true;
      finish(*e);
      // The entry is already done and the callback moved out, so it cannot run twice. It may start
      // animations and so grow these lists, which is why nothing is read after it.
      if (auto cb = std::move(e->settings.on_complete)) cb();
      return;
    }
}

// Compares addresses only, so the target may already be gone. Null matches the animations that
// have no target.
void Tweener::kill_target(const Object* target) {
  for (auto* list : {&entries_, &incoming_})
    for (auto& e : *list)
      if (e->target == target) e->done = true;
}

bool Tweener::running(TweenId id) const {
  for (auto* list : {&entries_, &incoming_})
    for (auto& e : *list)
      if (e->id == id) return !e->done;
  return false;
}

std::size_t Tweener::count() const {
  std::size_t n = 0;
  for (auto* list : {&entries_, &incoming_})
    for (auto& e : *list) n += e->done ? 0 : 1;
  return n;
}

std::size_t Tweener::count_on(const Object* target) const {
  std::size_t n = 0;
  for (auto* list : {&entries_, &incoming_})
    for (auto& e : *list) n += (!e->done && e->target == target) ? 1 : 0;
  return n;
}

void Tweener::update() { advance(); }

// A target is trusted only once found among the loaded objects; then it gets its anchor.
bool Tweener::anchor(Entry& e, const std::vector<const Object*>& loaded) {
  // Until this search succeeds the pointer may be stale, so only its address is compared. The
  // search needs `loaded` sorted.
  if (!std::binary_search(loaded.begin(), loaded.end(), e.target)) return false;
  Object& o = *e.target;
  // A new object may occupy the address of the old one; the name and component count tell them
  // apart. More components than at the start are accepted, fewer are not.
  if (o.destroying() || o.name() != e.target_name || o.components().size() < e.target_components) return false;
  TweenAnchor* a = o.get<TweenAnchor>();
  if (!a) a = &o.add<TweenAnchor>();
  e.alive = a->alive();
  return true;
}

// Applies the pass `pass` at local progress `local` (0..1).
static void apply_pass(Track& track, const Settings& s, int pass, float local) {
  // Odd yoyo passes run the curve backwards: local 0.25 is drawn as the curve at 0.75.
  if (s.loop_kind == LoopKind::Yoyo && pass % 2 == 1) {
    track.apply(ease(s.curve, 1 - local), 0);
  } else {
    track.apply(ease(s.curve, local), s.loop_kind == LoopKind::Incremental ? pass : 0);
  }
}

// Lands exactly on the end of the last pass. With two yoyo passes that is pass 1 at local 1, which
// is the start value again.
void Tweener::finish(Entry& e) {
  int last = std::max(1, e.settings.loops) - 1;
  apply_pass(*e.track, e.settings, last, 1);
  e.done = true;
  e.completed = true;
}

// True when the animation reached its end in this step.
bool Tweener::step(Entry& e) {
  // The flag is tested first, as the target may be read only while it is true. An entry with a
  // target must be anchored by now.
  if (e.target && (!*e.alive || e.target->destroying())) {
    e.done = true;
    return false;
  }
  const Settings& s = e.settings;
  double elapsed = now(s.real_time) - e.start_time - s.delay;
  if (elapsed + kTimeSlack < 0) return false;
  if (!e.begun) {
    e.begun = true;
    e.track->begin();
  }
  // Handled before the division by the duration below.
  if (s.duration <= 0) {
    finish(e);
    return true;
  }
  // With duration 0.5 and elapsed 1.2 this is about 2.4: pass 2, local 0.4.
  double passes = (std::max(elapsed, 0.0) + kTimeSlack) / s.duration;
  double pass = std::floor(passes);
  // Zero loops count as one; a negative number never finishes here.
  if (s.loops >= 0 && pass >= std::max(1, s.loops)) {
    finish(e);
    return true;
  }
  // The slack can push `pass` over a boundary slightly early, which would make the difference
  // negative without the clamp.
  float local = static_cast<float>(std::clamp(std::max(elapsed, 0.0) / s.duration - pass, 0.0, 1.0));
  apply_pass(*e.track, s, static_cast<int>(pass), local);
  return false;
}

void Tweener::advance() {
  Engine* engine = Engine::current();
  if (!engine) return;
  advancing_ = true;
  std::vector<const Object*> loaded;
  bool any_pending = std::any_of(entries_.begin(), entries_.end(),
                                 [](auto& e) { return !e->done && e->target && !e->alive; });
  // The loaded objects are gathered only when some entry still waits for its anchor.
  if (any_pending) {
    engine->visit_loaded([&](Object& o) { loaded.push_back(&o); });
    std::sort(loaded.begin(), loaded.end());
  }
  // Plain pointers stay valid when entries_ grows, because the vector moves the owning pointers
  // and not the entries.
  std::vector<Entry*> completed;
  for (auto& e : entries_) {
    if (e->done) continue;
    if (e->target && !e->alive && !anchor(*e, loaded)) {
      e->done = true;
      continue;
    }
    if (step(*e)) completed.push_back(e.get());
  }
  advancing_ = false;
  for (auto& e : incoming_) entries_.push_back(std::move(e));
  incoming_.clear();
  // Callbacks may start or kill animations; entries stay in place until the sweep below.
  for (Entry* e : completed) {
    // An earlier callback in this loop may have destroyed the target.
    if (e->target && !*e->alive) continue;
    if (auto cb = std::move(e->settings.on_complete)) cb();
  }
  sweep();
}

void Tweener::sweep() {
  std::erase_if(entries_, [](const std::unique_ptr<Entry>& e) { return e->done; });
}

// Looks the tweener up by its holder's name on each call; a holder marked for destruction is
// passed over and a new one is made.
Tweener& tweener() {
  Engine* engine = Engine::current();
  if (!engine) throw std::logic_error("tween: no engine is running");
  Scene& persistent = engine->scenes().persistent();
  for (auto& root : persistent.roots())
    if (root->name() == kTweenerObject && !root->destroying())
      if (auto* t = root->get<Tweener>()) return *t;
  auto holder = std::make_unique<Object>(kTweenerObject);
  holder->set_has_rect(false);
  Object& o = persistent.add_root(std::move(holder));
  return o.add<Tweener>();
}

}  // namespace platform::tween
