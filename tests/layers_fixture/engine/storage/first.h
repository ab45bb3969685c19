// One half of a cycle: its source includes the other.
#pragma once
