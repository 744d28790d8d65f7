// The history's migrations, oldest first.
#include "history/schema.h"

namespace numerate::history {

namespace {

// Version 1: sessions and answers.
constexpr const char* kVersion1 = R"sql(
CREATE TABLE sessions (
    id INTEGER PRIMARY KEY,
    kind TEXT NOT NULL,               -- game, learn, table, practice
    started_ms INTEGER NOT NULL,      -- UTC milliseconds
    ended_ms INTEGER,                 -- null: never ended (a reload, a closed window)
    operations INTEGER NOT NULL,      -- bit (id - 1) per operation drawn from
    range_level INTEGER NOT NULL,
    problems INTEGER,
    right_answers INTEGER,
    score INTEGER,                    -- games
    level INTEGER,                    -- games
    mark INTEGER,                     -- learn drills: the mark score 1 .. 10
    completed INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE answers (
    id INTEGER PRIMARY KEY,
    session_id INTEGER NOT NULL REFERENCES sessions(id) ON DELETE CASCADE,
    asked_ms INTEGER NOT NULL,        -- when the problem appeared, UTC milliseconds
    operation INTEGER NOT NULL,       -- 1 + 2 - 3 x 4 :
    left_operand INTEGER NOT NULL,
    right_operand INTEGER NOT NULL,
    result INTEGER NOT NULL,          -- the right result
    given INTEGER,                    -- null: the time ran out
    correct INTEGER NOT NULL,
    seconds REAL NOT NULL
);
CREATE INDEX answers_asked ON answers(asked_ms);
)sql";

// Version 2: the input style of an answer (unknown for older rows); indexes for the reports
// by fact and by answer time; running totals per operation so a summary never counts
// every row.
constexpr const char* kVersion2 = R"sql(
ALTER TABLE answers ADD COLUMN typed INTEGER;  -- 1 typed, 0 answer buttons, null unknown
CREATE INDEX answers_fact ON answers(operation, left_operand, right_operand, asked_ms, correct, seconds, given);
CREATE INDEX answers_timing ON answers(operation, seconds) WHERE given IS NOT NULL;
CREATE INDEX answers_session ON answers(session_id);
CREATE INDEX sessions_started ON sessions(started_ms);
CREATE TABLE answer_totals (
    operation INTEGER PRIMARY KEY,
    answered INTEGER NOT NULL,
    right_answers INTEGER NOT NULL,
    given INTEGER NOT NULL            -- answers that were not a time-out
);
INSERT INTO answer_totals
    SELECT operation, count(*), total(correct), count(given) FROM answers GROUP BY operation;
CREATE TRIGGER answers_total AFTER INSERT ON answers BEGIN
    INSERT INTO answer_totals VALUES (NEW.operation, 1, NEW.correct != 0, NEW.given IS NOT NULL)
        ON CONFLICT(operation) DO UPDATE SET
            answered = answered + 1,
            right_answers = right_answers + (NEW.correct != 0),
            given = given + (NEW.given IS NOT NULL);
END;
)sql";

// Version 3: the running totals follow deleted answers too (a session deleted by hand takes
// its answers with it), and are counted again from the rows once.
constexpr const char* kVersion3 = R"sql(
CREATE TRIGGER answers_untotal AFTER DELETE ON answers BEGIN
    UPDATE answer_totals SET
        answered = answered - 1,
        right_answers = right_answers - (OLD.correct != 0),
        given = given - (OLD.given IS NOT NULL)
        WHERE operation = OLD.operation;
END;
DELETE FROM answer_totals;
INSERT INTO answer_totals
    SELECT operation, count(*), sum(correct != 0), count(given) FROM answers GROUP BY operation;
)sql";

constexpr const char* kMigrations[] = {kVersion1, kVersion2, kVersion3};

}  // namespace

std::span<const char* const> Migrations() {
    return kMigrations;
}

}  // namespace numerate::history
