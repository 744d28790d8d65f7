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

// Version 4: what the reports need of all time, kept as the answers come and go, so a report
// reads a few thousand rows whatever the history's size: each operation's answer times
// (answers that were not a time-out) counted by hundredth of a second, and each basic fact's
// totals and times (x + y, (x + y) - y, x * y, (x * y) / y with x and y from 1 to 10); and
// the fact index carries the input style, so the memory model's read needs nothing from the
// table itself.
constexpr const char* kVersion4 = R"sql(
DROP INDEX answers_fact;
CREATE INDEX answers_fact ON answers(operation, left_operand, right_operand, asked_ms, correct, seconds, given, typed);
CREATE TABLE answer_times (
    operation INTEGER NOT NULL,
    cs INTEGER NOT NULL,              -- seconds, in hundredths
    n INTEGER NOT NULL,
    PRIMARY KEY (operation, cs)
) WITHOUT ROWID;
CREATE TABLE fact_totals (
    operation INTEGER NOT NULL,
    left_operand INTEGER NOT NULL,
    right_operand INTEGER NOT NULL,
    answered INTEGER NOT NULL,
    right_answers INTEGER NOT NULL,
    PRIMARY KEY (operation, left_operand, right_operand)
) WITHOUT ROWID;
CREATE TABLE fact_times (
    operation INTEGER NOT NULL,
    left_operand INTEGER NOT NULL,
    right_operand INTEGER NOT NULL,
    cs INTEGER NOT NULL,
    n INTEGER NOT NULL,
    PRIMARY KEY (operation, left_operand, right_operand, cs)
) WITHOUT ROWID;
INSERT INTO answer_times
    SELECT operation, CAST(round(seconds * 100) AS INTEGER), count(*) FROM answers
    WHERE given IS NOT NULL GROUP BY 1, 2;
INSERT INTO fact_totals
    SELECT operation, left_operand, right_operand, count(*), sum(correct != 0) FROM answers AS a
    WHERE a.right_operand BETWEEN 1 AND 10 AND (
        (a.operation IN (1, 3) AND a.left_operand BETWEEN 1 AND 10) OR
        (a.operation = 2 AND a.left_operand - a.right_operand BETWEEN 1 AND 10) OR
        (a.operation = 4 AND a.left_operand % a.right_operand = 0 AND
         a.left_operand / a.right_operand BETWEEN 1 AND 10))
    GROUP BY 1, 2, 3;
INSERT INTO fact_times
    SELECT operation, left_operand, right_operand, CAST(round(seconds * 100) AS INTEGER), count(*)
    FROM answers AS a WHERE given IS NOT NULL AND a.right_operand BETWEEN 1 AND 10 AND (
        (a.operation IN (1, 3) AND a.left_operand BETWEEN 1 AND 10) OR
        (a.operation = 2 AND a.left_operand - a.right_operand BETWEEN 1 AND 10) OR
        (a.operation = 4 AND a.left_operand % a.right_operand = 0 AND
         a.left_operand / a.right_operand BETWEEN 1 AND 10))
    GROUP BY 1, 2, 3, 4;
CREATE TRIGGER answers_times AFTER INSERT ON answers WHEN NEW.given IS NOT NULL BEGIN
    INSERT INTO answer_times VALUES (NEW.operation, CAST(round(NEW.seconds * 100) AS INTEGER), 1)
        ON CONFLICT DO UPDATE SET n = n + 1;
END;
CREATE TRIGGER answers_untimes AFTER DELETE ON answers WHEN OLD.given IS NOT NULL BEGIN
    UPDATE answer_times SET n = n - 1
        WHERE operation = OLD.operation AND cs = CAST(round(OLD.seconds * 100) AS INTEGER);
    DELETE FROM answer_times WHERE operation = OLD.operation AND n <= 0;
END;
CREATE TRIGGER answers_fact_total AFTER INSERT ON answers WHEN NEW.right_operand BETWEEN 1 AND 10 AND (
        (NEW.operation IN (1, 3) AND NEW.left_operand BETWEEN 1 AND 10) OR
        (NEW.operation = 2 AND NEW.left_operand - NEW.right_operand BETWEEN 1 AND 10) OR
        (NEW.operation = 4 AND NEW.left_operand % NEW.right_operand = 0 AND
         NEW.left_operand / NEW.right_operand BETWEEN 1 AND 10)) BEGIN
    INSERT INTO fact_totals VALUES (NEW.operation, NEW.left_operand, NEW.right_operand, 1,
                                    NEW.correct != 0)
        ON CONFLICT DO UPDATE SET answered = answered + 1,
                                  right_answers = right_answers + (NEW.correct != 0);
    INSERT INTO fact_times
        SELECT NEW.operation, NEW.left_operand, NEW.right_operand,
               CAST(round(NEW.seconds * 100) AS INTEGER), 1
        WHERE NEW.given IS NOT NULL
        ON CONFLICT DO UPDATE SET n = n + 1;
END;
CREATE TRIGGER answers_fact_untotal AFTER DELETE ON answers WHEN OLD.right_operand BETWEEN 1 AND 10 AND (
        (OLD.operation IN (1, 3) AND OLD.left_operand BETWEEN 1 AND 10) OR
        (OLD.operation = 2 AND OLD.left_operand - OLD.right_operand BETWEEN 1 AND 10) OR
        (OLD.operation = 4 AND OLD.left_operand % OLD.right_operand = 0 AND
         OLD.left_operand / OLD.right_operand BETWEEN 1 AND 10)) BEGIN
    UPDATE fact_totals SET answered = answered - 1,
                           right_answers = right_answers - (OLD.correct != 0)
        WHERE operation = OLD.operation AND left_operand = OLD.left_operand AND
              right_operand = OLD.right_operand;
    DELETE FROM fact_totals WHERE operation = OLD.operation AND left_operand = OLD.left_operand AND
                                  right_operand = OLD.right_operand AND answered <= 0;
    UPDATE fact_times SET n = n - 1
        WHERE OLD.given IS NOT NULL AND operation = OLD.operation AND
              left_operand = OLD.left_operand AND right_operand = OLD.right_operand AND
              cs = CAST(round(OLD.seconds * 100) AS INTEGER);
    DELETE FROM fact_times WHERE operation = OLD.operation AND left_operand = OLD.left_operand AND
                                 right_operand = OLD.right_operand AND n <= 0;
END;
)sql";

// Version 5: the sessions by kind, counted as they come and go, for the same reason.
constexpr const char* kVersion5 = R"sql(
CREATE TABLE session_totals (
    kind TEXT PRIMARY KEY,
    n INTEGER NOT NULL
) WITHOUT ROWID;
INSERT INTO session_totals SELECT kind, count(*) FROM sessions GROUP BY kind;
CREATE TRIGGER sessions_total AFTER INSERT ON sessions BEGIN
    INSERT INTO session_totals VALUES (NEW.kind, 1) ON CONFLICT DO UPDATE SET n = n + 1;
END;
CREATE TRIGGER sessions_untotal AFTER DELETE ON sessions BEGIN
    UPDATE session_totals SET n = n - 1 WHERE kind = OLD.kind;
    DELETE FROM session_totals WHERE kind = OLD.kind AND n <= 0;
END;
)sql";

constexpr const char* kMigrations[] = {kVersion1, kVersion2, kVersion3, kVersion4, kVersion5};

}  // namespace

// The span's size is also the version a fully migrated database ends at, 2 with the present
// entries. A database at version 1 needs only element 1, an empty one at version 0 needs both.
std::span<const char* const> Migrations() {
    // The array has static storage, so the span and its strings stay valid for the life of the
    // program.
    return kMigrations;
}

}  // namespace numerate::history
