// persist/ may not see history/, a layer of the same rank.
#include "history/history_store.h"
