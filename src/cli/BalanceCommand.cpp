// `vantorra balance`: how hard the content is, measured by playing it headless through the game
// service, in this process, on either store, from a seed.
//
//   vantorra balance --stage ID|all [--runs N] [--team FILE] [--without MECHANIC]
//       every battle by a fresh player (the start team, or the team of the file); one line per
//       stage: win rate, turns, game seconds, rating and the battles that stalled. With
//       --without the same battles are played again on a variant of the pack (PackVariant.h)
//       and a table shows each stage's win rate with and without the mechanic.
//   vantorra balance --campaign [--players N] [--no-upgrades] [--max-battles N]
//       N simulated players each play the whole campaign in their own store (SimPlayer.h says how
//       they spend); one line per stage with the battles it took to clear, then a summary, for
//       the chosen auto policy and, below it, for the other one.
//
// --policy random|smart: how the party chooses on auto play (AutoPolicy.h); random by default.
//
// --jobs N plays independent battles and players in N worker processes (TaskPool.h); the lines
// are the same for any N. --json prints one JSON object per line. The timing and the progress bar
// go to stderr, the measurements to stdout.
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "battle/BaseGamePlayManager.h"
#include "cli/CommandLine.h"
#include "cli/Commands.h"
#include "cli/ContentPaths.h"
#include "cli/balance/PackVariant.h"
#include "cli/balance/SimPlayer.h"
#include "cli/balance/SimSession.h"
#include "cli/balance/TaskPool.h"
#include "cli/balance/TeamFile.h"
#include "data/BaseStage.h"
#include "data/GameDatabase.h"
#include "data/loader/ContentLoader.h"
#include "engine/Device.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "player/PlayerTables.h"
#include "service/rules/RulesGameService.h"

namespace vantorra::cli {

namespace {

using nlohmann::json;
using namespace balance;

// The command line's values with their defaults. An empty stage, team or without means the option
// was not given, and zero jobs means one worker per online core. Run receives its own copy, and
// Simulation refers to that copy, so the values stay put while battles are played.
struct BalanceOptions {
    std::string stage;
    bool campaign = false;
    int runs = 20;
    int players = 20;
    bool noUpgrades = false;
    int maxBattles = 30;
    std::string team;
    uint32_t seed = 1;
    int jobs = 0;
    bool json = false;
    std::string backend = "sqlite";
    std::string policy = "random";
    std::string without;
    std::string content;
    std::string executable;
};

// Seeds of the players and their battles, spread out so neighbouring seeds share nothing.
uint32_t MixSeed(uint32_t seed, uint32_t a, uint32_t b) {
    // Puts the seed in the high 32 bits and folds in a and b, each changed by its own constant, so
    // swapping a and b gives a different starting word. Callers use a as a stream number: a
    // player's battles pass 1 and the spending rounds pass 2, which keeps the two sequences apart.
    uint64_t x = (uint64_t{seed} << 32) ^ (uint64_t{a} * 0x9E3779B97F4A7C15ull) ^
                 (uint64_t{b} + 0x632BE59BD9B4E019ull);
    // The shifts bring high bits down and the multiplications carry low bits up, so a change in
    // one input bit reaches the 32 bits that are kept at the end. Changing a step or a constant
    // changes the result of every seeded campaign.
    x ^= x >> 30;
    x *= 0xBF58476D1CE4E5B9ull;
    x ^= x >> 27;
    x *= 0x94D049BB133111EBull;
    x ^= x >> 31;
    return static_cast<uint32_t>(x);
}

// Takes the part of the stage number before the first dash, so "2-5" gives "2". Without a dash,
// find returns npos and substr keeps the whole number.
std::string Chapter(const data::BaseStage& stage) {
    const std::string& number = stage.stageNumber;
    return number.substr(0, number.find('-'));
}

// The campaign in the order a player meets it: the stages open at the start, then what each
// clear unlocks, breadth first.
std::vector<const data::BaseStage*> CampaignOrder(const data::GameDatabase& database) {
    std::vector<const data::BaseStage*> order;
    // Holds the stages already queued. A stage that several others unlock is listed once, at its
    // earliest place, and a cycle of unlocks still ends.
    std::set<const data::BaseStage*> seen;
    for (const data::BaseStage* stage : database.unlockStages)
        if (stage != nullptr && seen.insert(stage).second) order.push_back(stage);
    // Walks by index because the loop appends to the vector it is reading: push_back may
    // reallocate and would invalidate an iterator. The vector is both the queue and the finished
    // order.
    for (size_t i = 0; i < order.size(); ++i) {
        for (const data::BaseStage* next : order[i]->unlockStages)
            if (next != nullptr && seen.insert(next).second) order.push_back(next);
    }
    return order;
}

// Nearest-rank percentile of whole numbers (the median is the 50th); 0 for none.
int Percentile(std::vector<int> values, int percent) {
    if (values.empty()) return 0;
    // Sorts the by-value parameter, so the caller's list keeps its order.
    std::sort(values.begin(), values.end());
    // For 20 values the 90th percentile has rank 18 and reads index 17. For 4 values the median
    // has rank 2, the lower of the two middle ones, so the answer is a value that really occurred
    // and not an average.
    const size_t rank = static_cast<size_t>(std::ceil(percent / 100.0 * values.size()));
    return values[std::clamp<size_t>(rank, 1, values.size()) - 1];
}

// Gives zeros for an empty list. The maximum needs its own check, because max_element returns
// end() there, which must not be dereferenced.
json Spread(const std::vector<int>& values) {
    return {{"median", Percentile(values, 50)},
            {"p90", Percentile(values, 90)},
            {"max", values.empty() ? 0 : *std::max_element(values.begin(), values.end())}};
}

// Scales, rounds to a whole number and scales back: 2.0 / 3 with 4 digits becomes 6666.67, then
// 6667, then 0.6667. In the default rounding mode an exact half goes to the even neighbour.
double Round(double value, int digits) {
    const double scale = std::pow(10.0, digits);
    return std::nearbyint(value * scale) / scale;
}

// A bar on stderr that redraws itself on one line by starting with a carriage return. Callers must
// clear it with Done before they print anything else, or the text lands on the same terminal line.
class Progress {
public:
    // A total of zero switches the bar off, which also keeps Show from dividing by zero.
    Progress(int total, bool shown) : total_(total), shown_(shown && total > 0) {}
    void Show(int done) {
        if (!shown_) return;
        constexpr int kWidth = 30;
        // Whole-number division rounds down, so the bar is full only at the end: 7 of 20 fills 10
        // of 30 cells. The count done must not exceed the total, or the width left for the dots
        // turns negative.
        const int filled = done * kWidth / total_;
        std::fprintf(stderr, "\r[%s%s] %d/%d", std::string(filled, '#').c_str(),
                     std::string(kWidth - filled, '.').c_str(), done, total_);
        std::fflush(stderr);
    }
    // Overwrites 50 columns with blanks and returns to the first one, so the next line printed
    // starts on an empty row.
    void Done() {
        if (shown_) std::fprintf(stderr, "\r%*s\r", 50, "");
    }

private:
    int total_;
    bool shown_;
};

// What every worker shares: the scratch directory, the store kind and the content.
struct Simulation {
    // The options and the database are held by reference and must outlive this object. Run keeps
    // both in its own frame until all the tasks have finished.
    const BalanceOptions& options;
    const data::GameDatabase& database;
    std::filesystem::path scratch;
    Backend backend = Backend::Sqlite;
    battle::AutoPolicy policy = battle::AutoPolicy::Random;
    std::optional<TeamFile> team;

    // The names must differ between tasks that can run at the same time, since they all share one
    // scratch directory. The extension follows the store kind.
    std::filesystem::path StorePath(const std::string& name) const {
        return scratch / (name + (backend == Backend::DocStore ? ".db" : ".sqlite3"));
    }
    // Runs in each worker before its battles. Logging is held to errors unless a level was given,
    // and each worker opens a settings file of its own, so parallel workers do not write to the
    // same one.
    void SetUpWorker(int worker) const {
        engine::Log::SetMinimumLevel(GivenLogLevel().value_or(engine::LogLevel::Error));
        engine::Settings::Open(scratch / ("settings-" + std::to_string(worker) + ".json"));
    }
};

void PrintTiming(const TaskPoolTiming& timing, int jobs) {
    // Time summed over the tasks divided by the time that passed: 40 s of battles in 10 s of wall
    // time is a speed-up of 4.00x, and on 8 jobs 0.50 x the jobs. Zero wall time or zero jobs
    // prints 0 in place of a division by zero.
    const double speedUp = timing.wallSeconds > 0 ? timing.taskSeconds / timing.wallSeconds : 0;
    std::fprintf(stderr,
                 "timing: %d job%s on %ld cores, %.2f s wall, %.2f s of battles and players in "
                 "all, speed-up %.2fx (%.2f x the jobs)\n",
                 jobs, jobs == 1 ? "" : "s", ::sysconf(_SC_NPROCESSORS_ONLN), timing.wallSeconds,
                 timing.taskSeconds, speedUp, jobs > 0 ? speedUp / jobs : 0);
}

// --- one stage, many fresh players ---

json PlayFreshBattle(const Simulation& run, const data::BaseStage& stage, int task, uint32_t seed) {
    // The task number makes the store's name unique within one pass. A second pass may use the
    // same names again, because each battle removes its files when it ends.
    const std::filesystem::path path = run.StorePath("battle-" + std::to_string(task));
    BattleOutcome outcome;
    {
        // A world, store and clock of its own: nothing an earlier battle left can reach this one.
        SimSession session(run.backend, path);
        std::string error;
        // Failures in a task are reported by throwing. The text reaches the user through the error
        // that RunTasks hands back.
        if (!session.NewGuest("balance-" + std::to_string(task), error))
            throw std::runtime_error("no fresh player: " + error);
        // Without a team file the guest plays with whatever team a new guest has, which the output
        // calls "start". The team is put in place before the battle begins.
        if (run.team) ApplyTeam(session, *run.team);
        session.SetPolicy(run.policy);
        outcome = session.Play(stage, seed);
    }
    // The session went out of scope above, so the store is removed after its owner is gone. Beside
    // the main file there may be companion files, and removing one that does not exist is not an
    // error, so the same list serves both store kinds.
    std::filesystem::remove(path);
    std::filesystem::remove(path.string() + "-wal");
    std::filesystem::remove(path.string() + "-shm");
    std::filesystem::remove(path.string() + "-lock");
    // The seed in the message is the one this battle used, which is the command's seed plus the
    // run number, so the failing battle can be identified among the many played.
    if (!outcome.error.empty())
        throw std::runtime_error(stage.Id() + " (seed " + std::to_string(seed) +
                                 "): " + outcome.error);
    return {{"won", outcome.won},
            {"stalled", outcome.stalled},
            {"turns", outcome.turns},
            {"rating", outcome.rating},
            {"seconds", outcome.gameSeconds}};
}

// With `collected`, the stage lines are kept there (JSON) instead of printed, and so is the
// summary; the timing still goes to stderr.
int RunStages(const Simulation& run, const std::vector<const data::BaseStage*>& stages, int jobs,
              std::vector<json>* collected = nullptr) {
    const BalanceOptions& options = run.options;
    // Affects just the wording of the text output; the policy itself reaches the battles through
    // the Simulation.
    const bool smart = run.policy == battle::AutoPolicy::Smart;
    const int runs = options.runs;
    const std::string teamName = options.team.empty() ? "start" : options.team;
    // The running sums of the stage whose results are arriving. They live in the parent process,
    // since a worker hands back nothing but its line of JSON.
    struct Totals {
        int wins = 0, turns = 0, rating = 0, stalled = 0;
        double seconds = 0;
    } totals;
    int allStalled = 0;
    Progress progress(static_cast<int>(stages.size()) * runs, ::isatty(2) != 0);
    TaskPoolCallbacks callbacks;
    callbacks.setUpWorker = [&](int worker) { run.SetUpWorker(worker); };
    // Tasks are numbered stage by stage: with 20 runs, task 45 is run 5 of the third stage. The
    // seed depends on the run number alone, so every stage meets the same row of seeds, and a
    // variant pack played with the same options meets them too.
    callbacks.run = [&](int task) {
        const data::BaseStage& stage = *stages[task / runs];
        return PlayFreshBattle(run, stage, task, options.seed + static_cast<uint32_t>(task % runs))
            .dump();
    };
    callbacks.onProgress = [&](int done) { progress.Show(done); };
    // Adds one battle to the sums and closes a stage when its last run arrives. This needs the
    // results in task order, whatever order the workers finish in; otherwise battles would be
    // counted under the wrong stage.
    callbacks.onResult = [&](int task, const std::string& line) {
        const json battle = json::parse(line);
        totals.wins += battle["won"].get<bool>() ? 1 : 0;
        totals.stalled += battle["stalled"].get<bool>() ? 1 : 0;
        totals.turns += battle["turns"].get<int>();
        totals.rating += battle["rating"].get<int>();
        totals.seconds += battle["seconds"].get<double>();
        // With 20 runs, tasks 19, 39, 59 and so on pass this check and print a line; the other
        // results just add to the sums.
        if (task % runs != runs - 1) return;
        const data::BaseStage& stage = *stages[task / runs];
        // The averages are rounded for JSON and for the comparison in RunWithout, while the text
        // line below formats the unrounded sums.
        const json out = {{"stage", stage.Id()},
                          {"chapter", Chapter(stage)},
                          {"team", teamName},
                          {"runs", runs},
                          {"winRate", Round(static_cast<double>(totals.wins) / runs, 4)},
                          {"avgTurns", Round(static_cast<double>(totals.turns) / runs, 2)},
                          {"avgGameSeconds", Round(totals.seconds / runs, 2)},
                          {"avgRating", Round(static_cast<double>(totals.rating) / runs, 2)},
                          {"stalled", totals.stalled}};
        // Clears the bar before the stage's line, as both streams may share a terminal. The next
        // progress call draws it again.
        progress.Done();
        if (collected != nullptr) {
            collected->push_back(out);
        } else if (options.json) {
            std::printf("%s\n", out.dump().c_str());
        } else {
            std::printf(
                "%s (chapter %s, %s team%s): win rate %.1f%%, %.2f turns, %.2f game s, rating "
                "%.2f, %d stalled of %d\n",
                stage.Id().c_str(), Chapter(stage).c_str(), teamName.c_str(),
                smart ? ", smart auto" : "", 100.0 * totals.wins / runs, static_cast<double>(totals.turns) / runs,
                totals.seconds / runs, static_cast<double>(totals.rating) / runs, totals.stalled,
                runs);
        }
        // Flushes stage by stage, so someone reading through a pipe sees each result as soon as it
        // is complete.
        std::fflush(stdout);
        allStalled += totals.stalled;
        // Starts the next stage from zero. Its stalled battles were added to the grand total just
        // before, which the final summary reports.
        totals = {};
    };
    TaskPoolTiming timing;
    std::string error;
    // The call returns when the whole pool is done or has failed. After a failure the stages
    // already printed stay printed, no summary follows, and the exit code is 1.
    const bool ok =
        RunTasks(static_cast<int>(stages.size()) * runs, jobs, callbacks, timing, error);
    progress.Done();
    if (!ok) {
        std::fprintf(stderr, "balance: %s\n", error.c_str());
        return 1;
    }
    const json summary = {{"summary", "stages"},
                          {"stages", stages.size()},
                          {"battles", stages.size() * static_cast<size_t>(runs)},
                          {"stalled", allStalled},
                          {"seed", options.seed},
                          {"backend", options.backend},
                          {"policy", battle::AutoPolicyName(run.policy)}};
    // When collecting, the summary goes in after the stage entries, so the list is one longer than
    // the number of stages. A reader has to stop at the stage count.
    if (collected != nullptr)
        collected->push_back(summary);
    else if (options.json)
        std::printf("%s\n", summary.dump().c_str());
    else
        std::printf("%zu stages, %d battles each, %d stalled%s\n", stages.size(), runs, allStalled,
                    smart ? " (smart auto)" : "");
    std::fflush(stdout);
    PrintTiming(timing, jobs);
    return 0;
}

// --- the campaign, simulated players ---

// One player from a fresh start through every stage, or until a stage takes more than
// maxBattles. After a loss an upgrading player spends what they have; either kind then replays
// the last stage they cleared (for its rewards) before trying again.
json PlayCampaign(const Simulation& run, const std::vector<const data::BaseStage*>& campaign,
                  int index, bool upgrades, battle::AutoPolicy policy) {
    const BalanceOptions& options = run.options;
    // Built from the index alone, without the policy or the upgrade choice. Player 3 therefore has
    // the same seed in all four groups, and differences between groups are not caused by different
    // seeds.
    const uint32_t playerSeed = MixSeed(options.seed, static_cast<uint32_t>(index), 0);
    // The name carries the index, the replay marker and the policy, the three things that tell one
    // campaign task from another. Without any of them, two tasks running together could open the
    // same store.
    const std::filesystem::path path =
        run.StorePath("player-" + std::to_string(index) + (upgrades ? "" : "-replays") + "-" +
                      battle::AutoPolicyName(policy));
    json stages = json::array();
    int total = 0, stalled = 0, spendRounds = 0, levelUps = 0, evolves = 0, boxes = 0;
    int64_t clock = 0;
    {
        SimSession session(run.backend, path);
        std::string error;
        if (!session.NewGuest("player-" + std::to_string(index), error))
            throw std::runtime_error("no fresh player: " + error);
        session.SetPolicy(policy);
        // Plays one battle on the player's store and counts it. The running total is part of the
        // seed, so a second try at a stage gets a new seed, as do the replays in between.
        const auto play = [&](const data::BaseStage& stage) {
            const BattleOutcome outcome =
                session.Play(stage, MixSeed(playerSeed, 1, static_cast<uint32_t>(total)));
            ++total;
            if (!outcome.error.empty())
                throw std::runtime_error("player " + std::to_string(index) + ", " + stage.Id() +
                                         ": " + outcome.error);
            stalled += outcome.stalled ? 1 : 0;
            // Follows a battle that was really played, so the tables are fresh before the next
            // power reading or round of spending.
            if (outcome.played) session.ReloadTables();
            return outcome;
        };
        const data::BaseStage* lastCleared = nullptr;
        for (const data::BaseStage* stage : campaign) {
            int battles = 0;
            bool cleared = false;
            int power = 0;
            // The limit covers replays as well as tries. With a limit of 30 and a stage already
            // cleared, the tries are battles 1, 3, 5 up to 29 and the replays fill the even
            // numbers, so the stage gets 15 tries. On the first stage there is nothing to replay
            // and all 30 are tries.
            while (battles < options.maxBattles) {
                // Read before each try, so the value recorded for a stage is the team's strength
                // going into its last try, which is the winning one if the stage was cleared.
                power = TeamPower();
                ++battles;
                if (play(*stage).won) {
                    cleared = true;
                    break;
                }
                if (upgrades) {
                    // The round counter gives each spending its own seed. It runs on across
                    // stages, so no two rounds of a player mix the same inputs.
                    const SpendCounts spent = SpendEverything(
                        session, MixSeed(playerSeed, 2, static_cast<uint32_t>(spendRounds++)));
                    levelUps += spent.levelUps;
                    evolves += spent.evolves;
                    boxes += spent.boxes;
                }
                // Checks the limit again because the try above has already used one battle. The
                // result of the replay is not looked at here: won or lost, it counts towards the
                // limit and the player's total.
                if (lastCleared != nullptr && battles < options.maxBattles) {
                    ++battles;
                    play(*lastCleared);
                }
            }
            // Also records the stage the player gave up on, with cleared set to false. Stages
            // after that have no entry, so the array may be shorter than the campaign and readers
            // must check its length.
            stages.push_back({{"battles", battles}, {"power", power}, {"cleared", cleared}});
            if (!cleared) break;
            lastCleared = stage;
        }
        // The clock has to be read while the session still exists. It is the simulated time since
        // the common start and not the time the computer spent.
        clock = session.NowTicks() - SimulationStartTicks();
    }
    std::filesystem::remove(path);
    std::filesystem::remove(path.string() + "-wal");
    std::filesystem::remove(path.string() + "-shm");
    std::filesystem::remove(path.string() + "-lock");
    // This object, written out as text, is all that comes back from the worker. Summarize and the
    // per-stage lines read these keys by name, so they must change together.
    return {{"stages", stages},
            {"battles", total},
            {"stalled", stalled},
            {"spent", {{"levelUps", levelUps}, {"evolves", evolves}, {"boxes", boxes}}},
            {"hours", Round(static_cast<double>(clock) / engine::kTicksPerSecond / 3600.0, 2)}};
}

// The players' totals: how many finished, the battles they needed, what they spent.
json Summarize(const std::vector<json>& players, size_t stages) {
    std::vector<int> totals, hours;
    int finished = 0, stalled = 0, battles = 0;
    json spent = {{"levelUps", 0}, {"evolves", 0}, {"boxes", 0}};
    for (const json& player : players) {
        // The binding refers to the value inside the JSON object, so the assignment updates the
        // sum in place. The keys set above decide which kinds are added up.
        for (auto& [kind, count] : spent.items())
            count = count.get<int>() + player["spent"][kind].get<int>();
        totals.push_back(player["battles"].get<int>());
        battles += player["battles"].get<int>();
        stalled += player["stalled"].get<int>();
        const json& cleared = player["stages"];
        // An entry for each stage is not enough, since a player who gave up on the last stage has
        // one there too. That last entry must also say cleared.
        if (cleared.size() == stages && cleared.back()["cleared"].get<bool>()) ++finished;
        // Percentile works on whole numbers, so hours are rounded up first: 2.25 h counts as 3.
        hours.push_back(static_cast<int>(std::ceil(player["hours"].get<double>())));
    }
    return {{"finished", finished}, {"totalBattles", Spread(totals)}, {"battles", battles},
            {"stalled", stalled},   {"clockHours", Spread(hours)},    {"spent", spent}};
}

// Reads the keys that Summarize writes, so it takes the full summary object as well as a nested
// one for the other policy or the replaying players.
void PrintSummaryText(const json& summary, int players, bool upgrades, size_t stages,
                      battle::AutoPolicy policy) {
    std::printf(
        "%d players (%s, %s auto): %d finished the campaign of %zu stages; battles in total: "
        "median %d, p90 %d, max %d (%d in all); %d stalled; simulated clock: median %d h\n",
        players, upgrades ? "upgrading" : "replays only", battle::AutoPolicyName(policy),
        summary["finished"].get<int>(), stages,
        summary["totalBattles"]["median"].get<int>(), summary["totalBattles"]["p90"].get<int>(),
        summary["totalBattles"]["max"].get<int>(), summary["battles"].get<int>(),
        summary["stalled"].get<int>(), summary["clockHours"]["median"].get<int>());
}

// With upgrades on, the same players (the same seeds) also play once more replaying only, so the
// summary can say what the spending was worth; and all of them once more on the other auto
// policy, so it can say what the policy is worth. Tasks: [policy][upgrading, replaying][player].
int RunCampaign(const Simulation& run, const std::vector<const data::BaseStage*>& campaign,
                int jobs) {
    const BalanceOptions& options = run.options;
    const bool upgrades = !options.noUpgrades;
    // With 20 players and upgrades on, each policy has 40 tasks and the whole run 80. With
    // upgrades off these are 20 and 40, as the replaying group would repeat the main one.
    const int perPolicy = options.players * (upgrades ? 2 : 1);
    const int count = perPolicy * 2;
    const battle::AutoPolicy other = run.policy == battle::AutoPolicy::Smart
                                         ? battle::AutoPolicy::Random
                                         : battle::AutoPolicy::Smart;
    // One slot per task, filled by number, so this report does not depend on the order in which
    // the results arrive.
    std::vector<json> results(static_cast<size_t>(count));
    Progress progress(count, ::isatty(2) != 0);
    TaskPoolCallbacks callbacks;
    callbacks.setUpWorker = [&](int worker) { run.SetUpWorker(worker); };
    callbacks.run = [&](int task) {
        // The place within one policy's block. With 20 players and upgrades, task 65 gives 25:
        // past the first 20, so it replays only, as player 5, on the other policy.
        const int within = task % perPolicy;
        return PlayCampaign(run, campaign, within % options.players,
                            upgrades && within < options.players,
                            task < perPolicy ? run.policy : other)
            .dump();
    };
    callbacks.onProgress = [&](int done) { progress.Show(done); };
    callbacks.onResult = [&](int task, const std::string& line) {
        results[task] = json::parse(line);
    };
    TaskPoolTiming timing;
    std::string error;
    const bool ok = RunTasks(count, jobs, callbacks, timing, error);
    progress.Done();
    if (!ok) {
        std::fprintf(stderr, "balance: %s\n", error.c_str());
        return 1;
    }
    // The first group alone: the chosen policy, upgrading unless that is switched off. The
    // per-stage lines describe these players, and the remaining groups appear just in the summary.
    const std::vector<json> players(results.begin(), results.begin() + options.players);
    for (size_t s = 0; s < campaign.size(); ++s) {
        std::vector<int> battles, powers;
        for (const json& player : players) {
            const json& stages = player["stages"];
            // Leaves out players who stopped earlier or gave up here. The median and the power
            // therefore speak for those who cleared the stage, so they should be read next to the
            // cleared count. A stage nobody cleared shows zeros.
            if (s >= stages.size() || !stages[s]["cleared"].get<bool>()) continue;
            battles.push_back(stages[s]["battles"].get<int>());
            powers.push_back(stages[s]["power"].get<int>());
        }
        const data::BaseStage& stage = *campaign[s];
        const json spread = Spread(battles);
        const json out = {{"stage", stage.Id()},
                          {"chapter", Chapter(stage)},
                          {"battlesToClear", spread},
                          {"teamPower", Percentile(powers, 50)},
                          {"cleared", battles.size()}};
        if (options.json) {
            std::printf("%s\n", out.dump().c_str());
        } else {
            std::printf(
                "%s (chapter %s): cleared by %zu of %d players; battles to clear: median %d, "
                "p90 %d, max %d; team power %d\n",
                stage.Id().c_str(), Chapter(stage).c_str(), battles.size(), options.players,
                spread["median"].get<int>(), spread["p90"].get<int>(), spread["max"].get<int>(),
                Percentile(powers, 50));
        }
    }
    // The totals of one policy's players, from the task results starting at `from`.
    const auto totals = [&](int from) {
        // Each policy's block starts with one group of players, followed by the replaying group if
        // there are upgrades. The offset is 0 for the chosen policy and perPolicy for the other.
        const auto first = results.begin() + from;
        json out = Summarize(std::vector<json>(first, first + options.players), campaign.size());
        if (upgrades) {
            json replays = Summarize(
                std::vector<json>(first + options.players, first + perPolicy), campaign.size());
            // Players who do not upgrade never reach the spending step, so their spending would be
            // a row of zeros.
            replays.erase("spent");
            out["replaysOnly"] = replays;
        }
        return out;
    };
    json summary = {
        {"summary", "campaign"},     {"players", options.players},       {"upgrades", upgrades},
        {"stages", campaign.size()}, {"maxBattles", options.maxBattles}, {"seed", options.seed},
        {"backend", options.backend}, {"policy", battle::AutoPolicyName(run.policy)}};
    // Merges the main group's totals into the top level. The key names in the two objects must
    // stay distinct, since update overwrites a key that exists in both.
    summary.update(totals(0));
    // Kept as an object of its own because the text output below reads it as well.
    const json otherTotals = totals(perPolicy);
    summary["otherPolicy"] = otherTotals;
    summary["otherPolicy"]["policy"] = battle::AutoPolicyName(other);
    if (options.json) {
        std::printf("%s\n", summary.dump().c_str());
    } else {
        PrintSummaryText(summary, options.players, upgrades, campaign.size(), run.policy);
        // The replaysOnly key exists just when upgrades are on, so this condition must match the
        // one in the totals lambda.
        if (upgrades)
            PrintSummaryText(summary["replaysOnly"], options.players, false, campaign.size(),
                             run.policy);
        PrintSummaryText(otherTotals, options.players, upgrades, campaign.size(), other);
        if (upgrades)
            PrintSummaryText(otherTotals["replaysOnly"], options.players, false, campaign.size(),
                             other);
    }
    std::fflush(stdout);
    PrintTiming(timing, jobs);
    return 0;
}

// The stages played on the pack and on its variant without one mechanic, side by side: each
// stage's win rate with and without it, and the change in points.
int RunWithout(const Simulation& run, const std::vector<const data::BaseStage*>& stages,
               const Simulation& variant, const std::vector<const data::BaseStage*>& variantStages,
               int jobs) {
    const BalanceOptions& options = run.options;
    std::vector<json> full, without;
    // The current database is one pointer for the whole process. It has to be the pack that owns
    // the stages about to be played, so it is switched before each pass.
    data::GameDatabase::SetCurrent(&run.database);
    if (int code = RunStages(run, stages, jobs, &full); code != 0) return code;
    data::GameDatabase::SetCurrent(&variant.database);
    // Both simulations share the same options, so battle n of a stage has the same seed in both
    // passes and the two win rates can be compared like for like.
    const int code = RunStages(variant, variantStages, jobs, &without);
    // Switches back before the result is checked, so a failed second pass also leaves the full
    // pack current.
    data::GameDatabase::SetCurrent(&run.database);
    if (code != 0) return code;
    if (!options.json)
        std::printf("without %s (%s auto, %d battles a stage): win rate with, without, change\n",
                    options.without.c_str(), battle::AutoPolicyName(run.policy), options.runs);
    double largest = 0;
    std::string largestStage;
    // The lists run in parallel by index. Stopping at the stage count leaves out the summary that
    // RunStages adds at the end of each.
    for (size_t i = 0; i < stages.size() && i < full.size() && i < without.size(); ++i) {
        const double with = full[i]["winRate"].get<double>();
        const double less = without[i]["winRate"].get<double>();
        // Percentage points, negative when the party wins less without the mechanic: 0.85 with and
        // 0.60 without gives -25.0.
        const double change = Round(100.0 * (less - with), 1);
        // The first stage is taken whatever its change, so the summary can name one even if
        // nothing dropped. After that a strictly larger drop is needed, so the earliest of equal
        // stages stays. If every stage improved, the figure is negative and names the smallest
        // gain.
        if (largestStage.empty() || -change > largest) {
            largest = -change + 0.0;  // no "-0.0" when nothing changed
            largestStage = stages[i]->Id();
        }
        if (options.json) {
            const json out = {{"stage", stages[i]->Id()},
                              {"chapter", Chapter(*stages[i])},
                              {"without", options.without},
                              {"winRate", with},
                              {"winRateWithout", less},
                              {"change", change}};
            std::printf("%s\n", out.dump().c_str());
        } else {
            std::printf("%s (chapter %s): %.1f%% with, %.1f%% without, %+.1f points\n",
                        stages[i]->Id().c_str(), Chapter(*stages[i]).c_str(), 100.0 * with,
                        100.0 * less, change);
        }
    }
    const json summary = {{"summary", "without"},
                          {"without", options.without},
                          {"stages", stages.size()},
                          {"runs", options.runs},
                          {"largestDrop", largest},
                          {"largestDropStage", largestStage},
                          {"seed", options.seed},
                          {"policy", battle::AutoPolicyName(run.policy)}};
    if (options.json)
        std::printf("%s\n", summary.dump().c_str());
    else
        std::printf("largest drop without %s: %.1f points on %s\n", options.without.c_str(),
                    largest, largestStage.c_str());
    std::fflush(stdout);
    return 0;
}

int Run(BalanceOptions options) {
    // True both when the two options are given together and when neither is, so exactly one of
    // them gets through. Wrong usage returns 2, while a failure during the work returns 1.
    if (options.campaign == !options.stage.empty()) {
        std::fprintf(stderr, "balance: give either --stage ID|all or --campaign\n");
        return 2;
    }
    if (options.campaign && !options.without.empty()) {
        std::fprintf(stderr, "balance: --without compares stages; give --stage ID|all with it\n");
        return 2;
    }
    // The task arithmetic divides by the runs and the players, so zero must be stopped here. A
    // battle limit below 1 would give a player no try at all.
    if (options.runs < 1 || options.players < 1 || options.maxBattles < 1) {
        std::fprintf(stderr, "balance: --runs, --players and --max-battles must be at least 1\n");
        return 2;
    }
    const auto loaded = data::loader::LoadContentPack(
        ContentDirectoryOrDefault(options.content, options.executable));
    if (!loaded.Ok()) {
        for (const auto& message : loaded.errors)
            std::fprintf(stderr, "error: %s\n", message.ToString().c_str());
        std::fprintf(stderr, "the content pack does not load\n");
        return 1;
    }
    const data::GameDatabase& database = *loaded.database;
    // The pack belongs to a local variable of this function. Each return from here on first sets
    // the current database back to null, so that no pointer to a destroyed pack remains.
    data::GameDatabase::SetCurrent(&database);

    std::vector<const data::BaseStage*> stages;
    if (options.campaign) {
        stages = CampaignOrder(database);
    } else if (options.stage == "all") {
        for (const auto& [id, stage] : database.Stages()) stages.push_back(stage);
    } else if (const data::BaseStage* const* found = database.Stages().Find(options.stage);
               found != nullptr && *found != nullptr) {
        stages.push_back(*found);
    } else {
        // Lists the known ids in the message, so a mistyped stage can be corrected without opening
        // the pack.
        std::string known;
        for (const auto& [id, stage] : database.Stages()) known += (known.empty() ? "" : ", ") + id;
        std::fprintf(stderr, "no stage \"%s\" in the content pack; stages: all, %s\n",
                     options.stage.c_str(), known.c_str());
        data::GameDatabase::SetCurrent(nullptr);
        return 2;
    }

    Simulation run{options, database};
    // Any other text means SQLite. The command line accepts just the two store names, so this
    // matters to a caller that fills the options itself.
    run.backend = options.backend == "docstore" ? Backend::DocStore : Backend::Sqlite;
    run.policy = battle::ParseAutoPolicy(options.policy).value_or(battle::AutoPolicy::Random);
    // The variant is a second copy of the pack, changed in memory; the pack on disk stays.
    data::loader::ContentLoadResult variantPack;
    // Has the same length and order as the stages above when a comparison is asked for, because
    // RunWithout pairs the two by index.
    std::vector<const data::BaseStage*> variantStages;
    if (const auto without = ParseWithout(options.without)) {
        variantPack = data::loader::LoadContentPack(
            ContentDirectoryOrDefault(options.content, options.executable));
        if (!variantPack.Ok()) {
            std::fprintf(stderr, "balance: the content pack does not load a second time\n");
            data::GameDatabase::SetCurrent(nullptr);
            return 1;
        }
        ApplyWithout(*variantPack.database, *without);
        // A stage pointer belongs to the pack it came from, so each stage is looked up again by
        // its id in the changed copy. Passing the first pack's pointers would play the unchanged
        // stages twice.
        for (const data::BaseStage* stage : stages) {
            const data::BaseStage* const* found = variantPack.database->Stages().Find(stage->Id());
            variantStages.push_back(found != nullptr ? *found : nullptr);
        }
    }
    if (!options.team.empty()) {
        // Gathers every problem in the team file and prints them together, before any scratch
        // directory exists that would need removing.
        std::vector<std::string> errors;
        TeamFile team = ReadTeamFile(options.team, errors);
        if (!errors.empty()) {
            for (const auto& message : errors) std::fprintf(stderr, "error: %s\n", message.c_str());
            data::GameDatabase::SetCurrent(nullptr);
            return 2;
        }
        run.team = std::move(team);
    }
    // The scratch stores live in memory where the system offers it: they are thrown away, and
    // every store commit and settings write would otherwise wait for the disk.
    std::error_code noShm;
    const std::filesystem::path scratchRoot =
        ::access("/dev/shm", W_OK) == 0 && std::filesystem::is_directory("/dev/shm", noShm)
            ? std::filesystem::path("/dev/shm")
            : std::filesystem::temp_directory_path();
    // mkdtemp replaces the six X characters in the buffer itself, so the string must be writable
    // and holds the real name afterwards. Each run gets a new directory, so two runs on one
    // machine keep their stores apart.
    std::string scratch = (scratchRoot / "vantorra-balance-XXXXXX").string();
    if (::mkdtemp(scratch.data()) == nullptr) {
        std::fprintf(stderr, "balance: no scratch directory in %s\n", scratchRoot.c_str());
        data::GameDatabase::SetCurrent(nullptr);
        return 1;
    }
    run.scratch = scratch;
    // Whatever a simulated player asks of the device (its identifier, its files) is asked here.
    engine::Device::SetDataDirectory(run.scratch);
    const int jobs =
        options.jobs > 0 ? options.jobs : static_cast<int>(::sysconf(_SC_NPROCESSORS_ONLN));
    int code = 0;
    // A loaded second pack is the sign that a comparison was asked for. This relies on a
    // default-constructed load result not being Ok.
    if (variantPack.Ok()) {
        // Takes over everything from the first simulation except the database, so the pack is the
        // one difference between the passes. They can share the scratch directory because they run
        // one after the other.
        Simulation variant{options, *variantPack.database};
        variant.scratch = run.scratch;
        variant.backend = run.backend;
        variant.policy = run.policy;
        variant.team = run.team;
        code = RunWithout(run, stages, variant, variantStages, jobs);
    } else {
        code = options.campaign ? RunCampaign(run, stages, jobs) : RunStages(run, stages, jobs);
    }
    // Settings are closed before the directory holding their files is deleted, and the run and
    // player state is cleared while the pack is still current.
    engine::Settings::Close();
    battle::BaseGamePlayManager::ResetRun();
    player::ClearAllPlayerData();
    data::GameDatabase::SetCurrent(nullptr);
    // Takes an error code so that a failed deletion neither throws nor changes the exit code: the
    // measurements have been printed by then.
    std::error_code ignored;
    std::filesystem::remove_all(run.scratch, ignored);
    return code;
}

}  // namespace

Command AddBalanceCommand(CLI::App& app, const std::string& executable) {
    // The parser keeps references to these fields and fills them after this function has returned.
    // The shared pointer, held by the run callback, keeps them alive until then.
    auto options = std::make_shared<BalanceOptions>();
    options->executable = executable;
    Command command;
    command.app = app.add_subcommand(
        "balance", "Measure how hard the stages are: fresh players per battle, or whole campaigns");
    command.app->add_option("--stage", options->stage, "A stage id, or all: every stage")
        ->type_name("ID|all");
    command.app->add_flag("--campaign", options->campaign,
                          "Simulated players play the whole campaign in order");
    // The defaults named in the help texts are written by hand and must be changed together with
    // the initial values in BalanceOptions.
    command.app->add_option("--runs", options->runs, "Battles per stage (default 20)");
    command.app
        ->add_option("--team", options->team,
                     "A JSON team file (heroes by id with level, evolve, equipment) in "
                     "place of the start team")
        ->type_name("FILE");
    command.app->add_option("--players", options->players, "Simulated players (default 20)");
    command.app->add_flag("--no-upgrades", options->noUpgrades,
                          "The players only replay and never spend (for comparison)");
    command.app->add_option("--max-battles", options->maxBattles,
                            "Battles a player gives a stage before giving up the campaign "
                            "(default 30)");
    command.app->add_option("--seed", options->seed, "Everything follows from it (default 1)");
    command.app->add_option(
        "--jobs", options->jobs,
        "Worker processes (default: every core); the output is the same for any");
    command.app->add_flag("--json", options->json, "One JSON object per line");
    // The check refuses other names while parsing, so an unknown policy ends in a usage error and
    // does not quietly become random.
    command.app
        ->add_option("--policy", options->policy,
                     "How the party chooses on auto play: random (as the foes) or smart")
        ->check(CLI::IsMember({"random", "smart"}))
        ->default_val("random");
    // The accepted names come from WithoutNames, but the list in the help text is typed out and
    // has to be kept in step with it.
    command.app
        ->add_option("--without", options->without,
                     "Play the stages again on the pack without one mechanic and compare: "
                     "crits, blocks, evasion (everyone's) or the heroes' buffs, heals, skills")
        ->check(CLI::IsMember(WithoutNames()))
        ->type_name("MECHANIC");
    command.app->add_option("--backend", options->backend, "The store the players play on")
        ->check(CLI::IsMember({"sqlite", "docstore"}))
        ->default_val("sqlite");
    command.app
        ->add_option("--content", options->content, "The content pack (default: the shipped one)")
        ->type_name("DIR");
    // Run gets a copy of the options as they stand when the command is started, after parsing. The
    // return value becomes the command's result.
    command.run = [options] { return Run(*options); };
    return command;
}

}  // namespace vantorra::cli
