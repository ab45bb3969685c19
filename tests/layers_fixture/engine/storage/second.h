// The other half of the cycle: its source for one system includes the first.
#pragma once
