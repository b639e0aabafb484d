// A feature that includes another feature: the server's layering check must refuse it.
#include "Chat.h"

#include "Accounts.h"
#include "Sessions.h"
