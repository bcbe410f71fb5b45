"""How many tools the asset generators run at once: JOBS from the environment
(as dev.sh and CI set it), else the cores this process may run on."""

import os


def default_jobs():
    jobs = os.environ.get("JOBS", "")
    if jobs.isdigit() and int(jobs) > 0:
        return int(jobs)
    try:
        return max(1, len(os.sched_getaffinity(0)))
    except AttributeError:
        return os.cpu_count() or 1
