#!/usr/bin/python3
"""The Orca side of orca-speech.sh (Debian's /usr/bin/python3, which Orca runs on).

  orca-speech.py orca LOG PREFS          runs Debian's Orca with its debug log in LOG
  orca-speech.py registered PID SECONDS  waits until process PID is on the accessibility bus
  orca-speech.py wait LOG LINE SECONDS TEXT...
                                         waits until Orca has said each TEXT after line LINE
  orca-speech.py check LOG MARKS EXPECT  prints what Orca spoke at each step and checks it
"""
import re
import sys


def run_orca(log, prefs):
    import builtins
    import runpy
    # Orca's own launcher, with three changes: its log is written line by line, so that it can
    # be read while Orca runs; and it neither refuses to start beside another user's Orca nor
    # renames its process, since this one is alone on a private display and buses.
    launcher = runpy.run_path('/usr/bin/orca', run_name='orca_speech')
    main = launcher['main']
    main.__globals__['open'] = lambda f, mode='r', *a, **k: builtins.open(f, mode, 1)
    main.__globals__['otherOrcas'] = lambda: []
    main.__globals__['setProcessName'] = lambda name: True
    # No braille display; speech as by default. Orca logs each utterance before handing it to
    # a synthesizer, and none runs here.
    sys.argv = ['orca', '--debug-file', log, '-u', prefs, '-d', 'braille']
    return main()


def registered(pid, seconds):
    import time
    import pyatspi
    end = time.time() + seconds
    while time.time() < end:
        for app in pyatspi.Registry.getDesktop(0):
            try:
                if app and app.get_process_id() == pid:
                    return 0
            except Exception:
                pass
        time.sleep(0.2)
    return 1


# One utterance: "HH:MM:SS.ffffff - SPEECH OUTPUT: 'TEXT' ..." whose TEXT may go on over lines
# indented by 18 spaces.
UTTERANCE = re.compile(r"SPEECH OUTPUT: '(.*)'(?: voice=\w+)? ?(?:\{.*\})?$", re.S)


def utterances(log):
    with open(log, encoding='utf-8', errors='replace') as f:
        lines = f.read().split('\n')
    i = 0
    while i < len(lines):
        start, line = i, lines[i]
        i += 1
        if 'SPEECH OUTPUT: ' not in line:
            continue
        while i < len(lines) and lines[i].startswith(' ' * 18):
            line += '\n' + lines[i][18:]
            i += 1
        match = UTTERANCE.search(line)
        if match:
            yield start, match.group(1).strip()


def wait(log, first_line, seconds, texts):
    """Returns 0 once each of texts has been said from first_line of log on, 1 when seconds
    pass first; check() then tells what is missing."""
    import time
    end = time.time() + seconds
    while True:
        said = {text for line_no, text in utterances(log) if line_no >= first_line}
        if said.issuperset(texts):
            return 0
        if time.time() >= end:
            return 1
        time.sleep(0.1)


def check(log, marks, expect):
    """MARKS: "LINE STEP" per step, LINE being the log's length when the step began. EXPECT:
    "STEP<tab>TEXT" per utterance a step must make exactly once."""
    steps = []
    with open(marks) as f:
        for line in f:
            first_line, step = line.rstrip('\n').split(' ', 1)
            steps.append((int(first_line), step))
    spoken = {step: [] for _, step in steps}
    for line_no, text in utterances(log):
        step = None
        for first_line, name in steps:
            if line_no >= first_line:
                step = name
        if step is not None:
            spoken[step].append(text)
    for _, step in steps:
        for text in spoken[step]:
            print('[%s] %s' % (step, text.replace('\n', '\\n')))
    failures = 0
    with open(expect, encoding='utf-8') as f:
        for line in f:
            if not line.strip():
                continue
            step, text = line.rstrip('\n').split('\t', 1)
            count = spoken.get(step, []).count(text)
            if count != 1:
                print('FAIL: after "%s" Orca said "%s" %d times, not once' % (step, text, count))
                failures += 1
    return 1 if failures else 0


if __name__ == '__main__':
    if len(sys.argv) == 4 and sys.argv[1] == 'orca':
        sys.exit(run_orca(sys.argv[2], sys.argv[3]))
    elif len(sys.argv) == 4 and sys.argv[1] == 'registered':
        sys.exit(registered(int(sys.argv[2]), float(sys.argv[3])))
    elif len(sys.argv) >= 5 and sys.argv[1] == 'wait':
        sys.exit(wait(sys.argv[2], int(sys.argv[3]), float(sys.argv[4]), sys.argv[5:]))
    elif len(sys.argv) == 5 and sys.argv[1] == 'check':
        sys.exit(check(sys.argv[2], sys.argv[3], sys.argv[4]))
    sys.exit(__doc__)
