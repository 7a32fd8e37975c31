#pragma once
// The small enumerations that carry the results of the data-quality rules. Their values are
// in index order; QML components take the index (LevelBadge's level, DependencyLabel's state).

// How serious a data-quality badge is, in the order the badges are shown:
// critical: a machine's identity or ownership is wrong (temporary or duplicate serial, client
//   no longer active);
// friction: where a machine or client is cannot be known (no location, location deleted, no
//   GPS position);
// comfort: descriptive data is missing (no type, type deleted, no phone, no e-mail).
enum class CompletionLevel { critical, friction, comfort };

// The form of a serial number (getSerialIssue): a real serial, a duplicate serial marked by
// the server ("BASE:n"), or a temporary serial ("uid:...").
enum class SerialIssue { none, duplicate, temporary };

// The state of an item a record refers to: live, soft-deleted (in the bin), or nothing
// referenced at all.
enum class DependencyState { active, deleted, none };
