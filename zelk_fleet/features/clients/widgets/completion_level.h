#pragma once
// How serious a data-quality badge is, in the order the badges are shown:
// critical: a machine's identity or ownership is wrong;
// friction: where a machine or client is cannot be known;
// comfort: descriptive data is missing.

enum class CompletionLevel { critical, friction, comfort };
