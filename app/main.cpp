#include "engine/core/Log.h"
int main() { engine::Log::Info("mine"); return 0; }
