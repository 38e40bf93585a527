/** Whole cores this process may run on: the affinity, cut to the cgroup's quota; at least one. */
export function runCores(): number;
/** Memory this run can still take: what the machine has free, cut to the cgroup's limit. */
export function runMemoryBytes(): number;
