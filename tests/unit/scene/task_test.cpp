// Resumable tasks: the frame in which each kind of wait resumes, tasks awaiting tasks, and what
// ends a task (its component, its object, a scene load) with every coroutine frame destroyed.

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/scene/task.h"
#include "unit/scene/engine_fixture.h"

namespace {

// The component that owns the tasks in these tests. Its update count lets a test see that frames
// still reach the component after one of its tasks has failed.
class Probe : public platform::Component {
  ESTANTE_COMPONENT(Probe)
 public:
  int updates = 0;
  void update() override { ++updates; }
};

// Reads the clock through the current engine, because the coroutines below are free functions and
// cannot call the fixture's own helpers.
std::int64_t current_frame() { return platform::Engine::current()->clock().frame(); }

// Lives in a coroutine frame and counts how many such frames were destroyed.
struct Guard {
  // The counter belongs to the test, so it has to outlive the coroutine frame that holds this
  // guard.
  int* ends;
  // Runs when the body finishes, when an exception leaves it and when a suspended frame is
  // destroyed, so one counter covers all three endings.
  ~Guard() { ++*ends; }
};

// Leaves the result untouched until the wait is over, so a test that sets it to -1 beforehand can
// tell a task that never resumed.
platform::Task<> resume_after(platform::WaitAwaiter wait, std::int64_t* resumed_at) {
  co_await wait;
  *resumed_at = current_frame();
}

// Has no end of its own: it must be stopped from outside before the two counters go out of scope.
platform::Task<> step_every_frame(int* ends, int* steps) {
  Guard guard{ends};
  for (;;) {
    co_await platform::next_frame();
    // Counted after the wait, so starting the task adds nothing and each later frame adds one.
    ++*steps;
  }
}

platform::Task<> at_each_end_of_frame(int times, const std::int64_t* last_drawn,
                                    std::vector<std::pair<std::int64_t, std::int64_t>>* seen) {
  for (int i = 0; i < times; ++i) {
    co_await platform::end_of_frame();
    // The second number is read through the pointer after resuming. It equals the current frame
    // only if that frame has already been drawn.
    seen->emplace_back(current_frame(), *last_drawn);
  }
}

platform::Task<> half_second(int* ends, std::vector<std::string>* log) {
  Guard guard{ends};
  co_await platform::seconds(0.5);
  log->push_back("half second at " + std::to_string(current_frame()));
}

// Has no wait in it, so awaiting it costs no frame. The co_return is what makes it a coroutine.
platform::Task<> at_once(std::vector<std::string>* log) {
  log->push_back("at once at " + std::to_string(current_frame()));
  co_return;
}

// Its children run one after another, each with a guard of its own except the first. A full run
// therefore adds three to the counter: one here and one for each half second.
platform::Task<> two_halves(int* ends, std::vector<std::string>* log) {
  Guard guard{ends};
  co_await at_once(log);
  co_await half_second(ends, log);
  co_await half_second(ends, log);
}

platform::Task<> outer(int* ends, std::vector<std::string>* log) {
  Guard guard{ends};
  co_await two_halves(ends, log);
  log->push_back("outer at " + std::to_string(current_frame()));
}

// Stops the component that owns it while its own body is still running, which is the case where
// the frame cannot be destroyed on the spot.
platform::Task<> stops_its_owner(platform::Component* owner, int* ends, int* after) {
  Guard guard{ends};
  co_await platform::next_frame();
  owner->stop_all_tasks();
  co_await platform::next_frame();
  ++*after;
}

platform::Task<> throws_later(int* ends) {
  Guard guard{ends};
  // The wait comes first so that the exception is thrown in a later frame, when the task is
  // resumed, and not inside the call that starts it.
  co_await platform::next_frame();
  throw std::runtime_error("a failing step");
}

platform::Task<> awaits_a_thrower(int* ends, int* after) {
  Guard guard{ends};
  // The child's exception comes out of this co_await, so the line below is skipped and both guards
  // are destroyed.
  co_await throws_later(ends);
  ++*after;
}

// A job as the screens wait for them: done once the test says so; counts its ends.
struct Job {
  // Gives its address to the test, which has no other way to reach a job created inside a
  // coroutine. The raw pointer does not keep the job alive.
  Job(int* ends, Job** self) : ends(ends) { *self = this; }
  ~Job() { ++*ends; }
  bool done() const { return finished; }
  int* ends;
  bool finished = false;
};

// A value carried across a wait, with an owning type so that a double destruction would show.
platform::Task<std::shared_ptr<std::string>> name_after_a_frame(std::string name) {
  co_await platform::next_frame();
  // The name was taken by value, so it lives in the coroutine frame across the wait and can be
  // moved out here.
  co_return std::make_shared<std::string>(std::move(name));
}

// Two waits of one frame each, then 4 + 5 = 9 for the two words. Only this frame has a guard, so a
// full run counts one end.
platform::Task<int> length_of_two(int* ends) {
  Guard guard{ends};
  auto a = co_await name_after_a_frame("Capa");
  auto b = co_await name_after_a_frame("Livro");
  co_return static_cast<int>(a->size() + b->size());
}

platform::Task<> keeps_value(int* ends, int* out) { *out = co_await length_of_two(ends); }

// The awaiter holds the only owner of the job until it gives it back.
platform::Task<> waits_for_job(Job** job, int* job_ends, bool* was_done) {
  // The job is created in the argument itself, so no variable here shares it during the wait. The
  // pointer that comes back is then its owner until the body ends.
  auto done = co_await platform::until_done(std::make_shared<Job>(job_ends, job));
  *was_done = done->done();
}

// Counts each job it has gone past.
platform::Task<> waits_for_both(std::shared_ptr<Job> first, std::shared_ptr<Job> second, int* passed) {
  co_await platform::until_done(first);
  ++*passed;
  co_await platform::until_done(second);
  ++*passed;
}

// Each test begins with scene A loaded and one frame already run. The first two objects serve as
// an owner and a neighbour that should not be affected; the child under a parent is there for
// tests that deactivate from above.
class TaskTest : public engine_test::EngineFixture {
 protected:
  void SetUp() override {
    scene("A", R"({"objects": [
      {"name": "Dono", "components": [{"type": "Probe"}]},
      {"name": "Vizinho", "components": [{"type": "Probe"}]},
      {"name": "Pai", "children": [{"name": "Filho", "components": [{"type": "Probe"}]}]}
    ]})");
    scene("B", engine_test::one_object("Outro", R"([{"type": "Probe"}])"));
    start<Probe>();
    load("A");
    // This frame gives each probe its first update, which counts in the tests that compare
    // updates.
    engine().run_frames(1);
  }
  // Looks the component up by name on each call, so it also works after a test has loaded the
  // scene again.
  Probe& probe(const std::string& name) { return get<Probe>(name); }
};

TEST_F(TaskTest, EachWaitResumesInItsFrame) {
  struct Case {
    const char* what;
    // A function and not a ready awaiter, so that each wait is created after its case has set the
    // time scale.
    std::function<platform::WaitAwaiter()> wait;
    float time_scale;
    int frames_later;  // -1: not within 300 frames
  };
  const Case cases[] = {
      {"one scaled second", [] { return platform::seconds(1); }, 1, 60},
      {"one scaled second at half speed", [] { return platform::seconds(1); }, 0.5f, 120},
      {"half a scaled second at double speed", [] { return platform::seconds(0.5); }, 2, 15},
      {"scaled time on a stopped clock", [] { return platform::seconds(0.1); }, 0, -1},
      {"one real second at half speed", [] { return platform::real_seconds(1); }, 0.5f, 60},
      {"real time on a stopped clock", [] { return platform::real_seconds(0.1); }, 0, 6},
      {"the next frame", [] { return platform::next_frame(); }, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine().clock().set_time_scale(c.time_scale);
    std::int64_t started = frame_number(), resumed = -1;
    probe("Dono").start_task(resume_after(c.wait(), &resumed));
    // Well past the longest expected wait of 120 frames, so a task still waiting now is taken as
    // one that does not resume.
    engine().run_frames(300);
    if (c.frames_later < 0) EXPECT_EQ(resumed, -1);
    else EXPECT_EQ(resumed - started, c.frames_later);
    // The task on a stopped clock is still waiting and points at this round's local variable, so
    // it has to end before the next round.
    probe("Dono").stop_all_tasks();
  }
}

TEST_F(TaskTest, EndOfFrameResumesAfterDrawingOncePerFrame) {
  std::int64_t last_drawn = -1, started_in = -1;
  std::vector<std::pair<std::int64_t, std::int64_t>> seen;
  engine().on_draw = [&] { last_drawn = frame_number(); };
  // The task is started from the input hook, inside a frame that has not been drawn yet. Its first
  // wait should therefore end in that same frame.
  engine().on_input = [&] {
    // The hook runs again in later frames, and a second task would add entries of its own.
    if (started_in >= 0) return;
    started_in = frame_number();
    probe("Dono").start_task(at_each_end_of_frame(3, &last_drawn, &seen));
  };
  engine().run_frames(5);
  std::int64_t f = started_in;
  // Started in frame 7, the task should record (7, 7), (8, 8) and (9, 9).
  std::vector<std::pair<std::int64_t, std::int64_t>> expected{{f, f}, {f + 1, f + 1}, {f + 2, f + 2}};
  EXPECT_EQ(seen, expected);
}

TEST_F(TaskTest, ConditionResumesInTheFirstFrameItHolds) {
  bool ready = false;
  std::int64_t resumed = -1;
  // The condition refers to the local flag, so a change made between frames is seen the next time
  // it is asked.
  probe("Dono").start_task(resume_after(platform::until([&] { return ready; }), &resumed));
  engine().run_frames(10);
  EXPECT_EQ(resumed, -1);
  ready = true;
  std::int64_t set_after = frame_number();
  engine().run_frames(3);
  // The flag was set between two frames, so the very next one is the first that can see it. The
  // extra frames run above would show a late resume.
  EXPECT_EQ(resumed, set_after + 1);
}

TEST_F(TaskTest, AwaitedTasksRunInsideTheirCaller) {
  int ends = 0;
  std::vector<std::string> log;
  std::int64_t f = frame_number();
  probe("Dono").start_task(outer(&ends, &log));
  engine().run_frames(100);
  // With a start in frame f, the task without a wait logs in f and the two halves log 30 and 60
  // frames later. The outer task logs in f + 60 as well, because returning to a caller costs no
  // frame.
  std::vector<std::string> expected{"at once at " + std::to_string(f), "half second at " + std::to_string(f + 30),
                                    "half second at " + std::to_string(f + 60), "outer at " + std::to_string(f + 60)};
  EXPECT_EQ(log, expected);
  // Two half seconds, the task that awaits them and the outer one; the task that finishes at once
  // has no guard.
  EXPECT_EQ(ends, 4);
  EXPECT_EQ(probe("Dono").running_tasks(), 0u);
}

TEST_F(TaskTest, StoppingANestedTaskDestroysEveryFrameInIt) {
  int ends = 0;
  std::vector<std::string> log;
  probe("Dono").start_task(outer(&ends, &log));
  engine().run_frames(40);  // the second half second is waiting
  ASSERT_EQ(log.size(), 2u);
  // Only the first half second has finished by now.
  ASSERT_EQ(ends, 1);
  probe("Dono").stop_all_tasks();
  EXPECT_EQ(ends, 4);  // the waiting child, the task between and the outer one
  // Enough frames to pass the moment when the second half second would have logged.
  engine().run_frames(60);
  EXPECT_EQ(log.size(), 2u);
}

TEST_F(TaskTest, TasksEndWithTheirOwner) {
  struct Case {
    const char* what;
    std::function<void()> end_them;
    // True only where the whole scene goes, since the neighbour's task should survive whatever
    // happens to the other object.
    bool ends_the_neighbour;
  };
  const Case cases[] = {
      {"the component stops them", [&] { probe("Filho").stop_all_tasks(); }, false},
      {"the object goes inactive", [&] { find("Filho").set_active(false); }, false},
      {"a parent goes inactive", [&] { find("Pai").set_active(false); }, false},
      {"the object is destroyed", [&] { find("Filho").destroy(); engine().settle(); }, false},
      {"another scene loads", [&] { load("B"); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The case before may have left the object inactive, destroyed or replaced by another scene,
    // so each one loads afresh.
    load("A");
    engine().run_frames(1);
    int ends = 0, steps = 0, neighbour_ends = 0, neighbour_steps = 0;
    probe("Filho").start_task(step_every_frame(&ends, &steps));
    probe("Filho").start_task(step_every_frame(&ends, &steps));
    probe("Vizinho").start_task(step_every_frame(&neighbour_ends, &neighbour_steps));
    engine().run_frames(2);
    // Two tasks with one step in each of two frames.
    ASSERT_EQ(steps, 4);
    c.end_them();
    // Checked before another frame runs, so the tasks must already be gone when the ending action
    // returns.
    EXPECT_EQ(ends, 2);
    engine().run_frames(3);
    EXPECT_EQ(steps, 4);
    EXPECT_EQ(neighbour_ends, c.ends_the_neighbour ? 1 : 0);
    // The surviving neighbour has 2 steps from before and 3 from after, which makes 5.
    EXPECT_EQ(neighbour_steps, c.ends_the_neighbour ? 2 : 5);
    engine().scheduler().stop_all();  // before the counters go out of scope
  }
}

// The scheduler's own bookkeeping by id and by owner, with several owners side by side.
TEST_F(TaskTest, StoppingByIdOrOwnerEndsThoseTasksAlone) {
  platform::Scheduler& s = engine().scheduler();
  // The two owners matter only by their addresses; the counters are shared by all the tasks here.
  int owner_a = 0, owner_b = 0, ends = 0, steps = 0;
  const std::uint64_t a1 = s.start(step_every_frame(&ends, &steps), &owner_a);
  s.start(step_every_frame(&ends, &steps), &owner_a);
  s.start(step_every_frame(&ends, &steps), &owner_b);
  engine().run_frames(1);
  ASSERT_EQ(steps, 3);

  s.stop(a1);
  s.stop(a1);      // again: nothing
  s.stop(999999);  // never started: nothing
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(s.count_owned_by(&owner_a), 1u);
  s.stop_owner(&owner_a);
  EXPECT_EQ(ends, 2);
  EXPECT_EQ(s.count_owned_by(&owner_a), 0u);
  EXPECT_EQ(s.count(), 1u);
  engine().run_frames(2);
  EXPECT_EQ(steps, 5);  // owner b's task alone went on

  s.start(step_every_frame(&ends, &steps), &owner_a);  // an owner can start again
  EXPECT_EQ(s.count_owned_by(&owner_a), 1u);
  s.stop_all();
  // One stopped by id, one by owner, then owner b's task and the restarted one.
  EXPECT_EQ(ends, 4);
  EXPECT_EQ(s.count(), 0u);
}

// The parent goes off and on with no frame between, so going inactive must itself end the task: a
// check made once a frame would miss it.
TEST_F(TaskTest, AnInactiveObjectComesBackWithoutItsTasks) {
  int ends = 0, steps = 0;
  probe("Filho").start_task(step_every_frame(&ends, &steps));
  find("Pai").set_active(false);
  find("Pai").set_active(true);
  engine().run_frames(3);
  EXPECT_EQ(steps, 0);
  EXPECT_EQ(probe("Filho").running_tasks(), 0u);
}

TEST_F(TaskTest, ATaskThatStopsItsOwnerEndsAtItsNextWait) {
  int ends = 0, after = 0, other_ends = 0, other_steps = 0;
  probe("Dono").start_task(step_every_frame(&other_ends, &other_steps));
  probe("Dono").start_task(stops_its_owner(&probe("Dono"), &ends, &after));
  engine().run_frames(4);
  // The task ran on after stopping its owner but did not get past its second wait.
  EXPECT_EQ(after, 0);
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(other_ends, 1);
  EXPECT_EQ(probe("Dono").running_tasks(), 0u);
}

TEST_F(TaskTest, AFailingTaskEndsAloneAndTheFramesGoOn) {
  int ends = 0, after = 0, steps = 0, other_ends = 0;
  probe("Dono").start_task(awaits_a_thrower(&ends, &after));
  probe("Vizinho").start_task(step_every_frame(&other_ends, &steps));
  engine().run_frames(3);
  EXPECT_EQ(after, 0);
  // The task that threw and the one that awaited it.
  EXPECT_EQ(ends, 2);
  EXPECT_EQ(probe("Dono").running_tasks(), 0u);
  EXPECT_EQ(steps, 3);
  // One update from the set-up and three from here: the failure did not disturb its own component.
  EXPECT_EQ(probe("Dono").updates, 4);
  // The neighbour's endless task still points at this test's counters.
  engine().scheduler().stop_all();
}

}  // namespace

TEST_F(TaskTest, AnAwaitedTaskGivesItsValueAfterItsWaits) {
  int ends = 0, out = -1;
  probe("Dono").start_task(keeps_value(&ends, &out));
  engine().run_frames(1);
  // The first name has arrived by now, but the second needs another frame.
  EXPECT_EQ(out, -1) << "the first name waits a frame";
  engine().run_frames(2);
  EXPECT_EQ(out, 9);
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(engine().scheduler().count(), 0u);
}

TEST_F(TaskTest, UntilDoneKeepsTheJobAliveAndEndsItOnce) {
  for (bool finish : {true, false}) {
    SCOPED_TRACE(finish ? "the job finishes" : "the task is stopped while it waits");
    Job* job = nullptr;
    int job_ends = 0;
    bool was_done = false;
    // The body runs up to its first wait inside this call, so the job exists and its address is
    // filled in when the call returns.
    probe("Dono").start_task(waits_for_job(&job, &job_ends, &was_done));
    engine().run_frames(3);
    ASSERT_EQ(job_ends, 0) << "the awaiter owns the job while the task waits";
    if (finish) {
      job->finished = true;
      engine().run_frames(1);
    } else {
      probe("Dono").stop_all_tasks();
    }
    // A stopped task never reaches the line that sets the flag, so it keeps its initial false.
    EXPECT_EQ(was_done, finish);
    EXPECT_EQ(job_ends, 1);
    EXPECT_EQ(engine().scheduler().count(), 0u);
  }
}

// Two requests that ended in the same frame are both taken in it; a job done before its wait costs
// no frame at all.
TEST_F(TaskTest, UntilDoneGoesOnAtOnceWhenTheJobIsDone) {
  int ends = 0, passed = 0;
  Job* a = nullptr;
  Job* b = nullptr;
  auto first = std::make_shared<Job>(&ends, &a);
  auto second = std::make_shared<Job>(&ends, &b);
  probe("Dono").start_task(waits_for_both(first, second, &passed));
  engine().run_frames(2);
  ASSERT_EQ(passed, 0);
  // Both jobs end between two frames, so a task that spent a frame on each would have passed only
  // one after the next frame.
  a->finished = b->finished = true;
  engine().run_frames(1);
  EXPECT_EQ(passed, 2) << "the second job was done when the task reached it";

  // The finished jobs are used again, so only the counter needs a reset.
  passed = 0;
  probe("Dono").start_task(waits_for_both(first, second, &passed));
  // No frame has run since the start: the task went through both waits inside the call that
  // started it.
  EXPECT_EQ(passed, 2) << "jobs done before the task started";
  EXPECT_EQ(engine().scheduler().count(), 0u);
}
