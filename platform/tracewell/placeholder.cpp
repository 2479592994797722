// Returns 0 and does nothing else; it touches no state.
int tracewell_placeholder() { return 0; }
