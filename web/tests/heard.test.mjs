// What a screen reader hears of the page, and the words the page says
// beside the transcript: each question, slot, verdict, pairing, report and
// the line for dad heard in words, with the figures the drill printed and
// none of its decoration, the right slot heard and named as every other;
// and at each block's end the pairings missed in that block, at the line
// for dad the terms missed most in the run, the same after a reload.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';

import {
  artifacts, browserAndServer, desktop, echoed, engine, goodinput, leftOut, native, second, withPage,
} from './support.mjs';

const started = browserAndServer();

// A whole run to the line for dad and one answer past it: in Level 1's
// first block a wrong answer, the restart key, two more wrong answers,
// which fail it; then one or two wrong answers in each block of both
// levels, some of them terms missed before, and none in the last block.
const start = second('2026-11-05T16:20:21');
const run = goodinput(start, 195, [1, 8, 13, 25, 47, 59, 71, 92, 114, 149, 171], [5]);
const output = native(run, start).output;

// The reads of a session that printed output, in order, each with its kind
// and the text printed since the read before, its prompt last; a line sent
// (none is longer than a read takes) answers the read of its number.
function reads(printed) {
  const kinds = { '(1/0)>> ': 'truefalse', '(0,1,2,3)>> ': 'choice', '(OK?) ': 'pause' };
  const found = [];
  let at = 0;
  for (const prompt of printed.matchAll(/\(1\/0\)>> |\(0,1,2,3\)>> |\(OK\?\) /g)) {
    const end = prompt.index + prompt[0].length;
    found.push({ kind: kinds[prompt[0]], text: printed.slice(at, end) });
    at = end;
  }
  return found;
}

// What a screen reader is to hear, in words, of a line the drill printed,
// by what it reads as: its figures and texts as printed, without the
// drill's frames and marks; a line of none of these is heard as it stands.
const kWords = {
  question: [/^'(.*?)' = '(.*)' \(1\/0\)>> $/, ([, term, meaning]) => `${term}, ${meaning}: true or false?`],
  term: [/^'(.*)' =\n$/, ([, term]) => `What does ${term} mean?`],
  slot: [/^\t\[(\d)\] ?'(.*)' =\n$/, ([, k, meaning]) => `${k}: ${meaning}.`],
  choose: [/^\(0,1,2,3\)>> $/, () => 'Answer 0, 1, 2 or 3.'],
  correct: [/^CORRECT \((\d+)\/(\d+) : (\d+)%\)\n$/, ([, right, asked, percent]) =>
    `Correct: ${right} right out of ${asked}, ${percent} percent.`],
  wrong: [/^WRONG \((\d+)\/(\d+) : (\d+)%\) -{22} \n$/, ([, right, asked, percent]) =>
    `Wrong: ${right} right out of ${asked}, ${percent} percent.`],
  pairing: [/^ '(.*?)' = '(.*)' \(OK\?\) $/, ([, term, meaning]) => `${term} means ${meaning}. OK?`],
  report: [/^\*{5} FINAL SCORE: \((\d+)\/(\d+) : (\d+)%\) \*{5} \n$/, ([, right, asked, percent]) =>
    `Final score: ${right} right out of ${asked}, ${percent} percent.`],
  restarting: [/^ Restarting\.\.\.\n$/, () => 'Restarting.'],
  dad: [/^Go tell your dad!\.+ \(OK\?\) $/, () => 'Go tell your dad! OK?'],
};

// The kind of line printed is, and the words it is to be heard in; or
// none, and null.
function wordsfor(printed) {
  for (const [kind, [form, words]] of Object.entries(kWords)) {
    const found = form.exec(printed);
    if (found) {
      return { kind, words: words(found) };
    }
  }
  return { kind: null, words: null };
}

// What the drill decorates its lines with, which none of its lines heard
// in words may hold: prompts, the run of hyphens, the stars of a report,
// a slot's brackets and a line's closing " =".
const kDecoration = /\(1\/0\)>>|\(0,1,2,3\)>>|-{3,}|\*{5}|\[\d\]| =$/;

// Why an engine's driver cannot read its accessible tree.
const kNoTree = {
  firefox: 'Puppeteer reads one through Chromium\'s DevTools protocol alone, which Firefox over WebDriver BiDi lacks',
  webkit: 'Selenium\'s WebDriver commands give an element\'s computed role and label at most, never the tree',
};

const blanks = (text) => text.replace(/\s+/g, ' ').trim();

// In the page: each line of the transcript, its printed text (the
// drill's), its echoes, and what the page's markup and style give a
// screen reader of it: the text the style makes before it (which an
// engine gives as the words or as the attribute they come from), then,
// apart, its text outside what is hidden from screen readers.
function hearing() {
  return [...document.querySelectorAll('#transcript > div > div > div')].map((line) => {
    const made = getComputedStyle(line, '::before').content;
    const attribute = /^attr\(([-\w]+)\)$/.exec(made);
    const before = ['none', 'normal'].includes(made) ? ''
      : attribute ? line.getAttribute(attribute[1]) ?? '' : made.slice(1, -1).replace(/\\(.)/g, '$1');
    let text = '';
    const walker = document.createTreeWalker(line, NodeFilter.SHOW_TEXT);
    for (let node = walker.nextNode(); node !== null; node = walker.nextNode()) {
      if (!node.parentElement.closest('[aria-hidden="true"]')) {
        text += node.data;
      }
    }
    const echo = (node) => node.nodeType === Node.ELEMENT_NODE && node.classList.contains('echo');
    const nodes = [...line.childNodes];
    return { printed: nodes.filter((node) => !echo(node)).map((node) => node.textContent).join(''),
      echoes: nodes.filter(echo).map((node) => node.textContent).join(''), heard: `${before} ${text}`,
      slot: line.className === 'slot' ? [...line.attributes].filter((a) => a.name !== 'data-heard')
        .map((a) => `${a.name}=${a.value}`).join(' ') : null };
  });
}

// In the page: each multiple-choice key's name (its aria-label) and its
// markup with its number, meaning and name taken out, and the name of
// their group, from the element that labels it.
function slotkeys() {
  const group = document.querySelector('.keys > .choice');
  return { group: document.getElementById(group.getAttribute('aria-labelledby'))?.textContent ?? null,
    keys: [...group.querySelectorAll('button')].map((key) => {
      const bare = key.cloneNode(true);
      bare.querySelectorAll('.n, .meaning').forEach((part) => part.replaceChildren());
      ['aria-label', 'data-line'].forEach((name) => bare.removeAttribute(name));
      return { name: key.getAttribute('aria-label'), bare: bare.outerHTML };
    }) };
}

// Chromium's accessible tree of the page, read through its DevTools
// protocol: what is heard of each line of the transcript; the accessible
// nodes of the last four slots' lines (by their shape), of the
// multiple-choice keys and their group, and of the page's words; the
// roles of the live regions a node is in; a node's shape; and the whole
// tree as text.
async function accessible(opened) {
  const devtools = await opened.devtools();
  const { root } = await devtools.send('DOM.getDocument', { depth: -1 });
  const { nodes } = await devtools.send('Accessibility.getFullAXTree');
  const byId = new Map(nodes.map((node) => [node.nodeId, node]));
  const byDom = new Map(nodes.filter((node) => node.backendDOMNodeId).map((node) => [node.backendDOMNodeId, node]));
  const attribute = (node, name) => {
    const at = (node.attributes ?? []).findIndex((value, n) => n % 2 === 0 && value === name);
    return at < 0 ? null : node.attributes[at + 1];
  };
  // The first document node under node that fits, depth first.
  const find = (node, fits) => (fits(node) ? node
    : (node.children ?? []).reduce((got, child) => got ?? find(child, fits), null));
  const elements = (node) => (node.children ?? []).filter((child) => child.nodeType === 1);
  const log = find(root, (node) => attribute(node, 'id') === 'transcript');
  const choice = find(root, (node) => node.nodeName === 'DIV' && attribute(node, 'class') === 'choice');
  const word = find(root, (node) => attribute(node, 'id') === 'word');
  const of = (node) => byDom.get(node.backendNodeId) ?? null;
  // What is heard of an accessible node: the text of every static text
  // under it that is not left out of the tree, each apart.
  const heard = (node) => {
    if (node === null || node === undefined) {
      return [];
    }
    if (node.role?.value === 'StaticText') {
      return node.ignored ? [] : [node.name?.value ?? ''];
    }
    return (node.childIds ?? []).flatMap((id) => heard(byId.get(id)));
  };
  // A node and what is under it, without its name or text: what a screen
  // reader tells of it beside its words.
  const shape = (node) => (node ? { role: node.role?.value, ignored: node.ignored, description:
    node.description?.value ?? null, properties: (node.properties ?? []).filter((p) => p.name !== 'focused'),
  children: (node.childIds ?? []).map((id) => byId.get(id)).filter((child) => child?.role?.value !== 'StaticText'
    && child?.role?.value !== 'InlineTextBox').map(shape) } : null);
  // The tree as text, a node a line, indented by depth.
  const dump = () => {
    const lines = [];
    const walk = (node, depth) => {
      if (!node || node.role?.value === 'InlineTextBox') {
        return;
      }
      const properties = (node.properties ?? []).map((p) => `${p.name}=${JSON.stringify(p.value.value ??
        p.value.relatedNodes?.map((related) => related.idref ?? related.text) ?? null)}`);
      lines.push(`${'  '.repeat(depth)}${node.ignored ? '(ignored) ' : ''}${node.role?.value ?? '?'}` +
        ` ${JSON.stringify(node.name?.value ?? '')}${properties.length > 0 ? ` ${properties.join(' ')}` : ''}`);
      (node.childIds ?? []).forEach((id) => walk(byId.get(id), depth + 1));
    };
    walk(nodes.find((node) => !node.parentId), 0);
    return `${lines.join('\n')}\n`;
  };
  return {
    lines: elements(log).flatMap(elements).flatMap(elements).map((line) => heard(of(line)).join(' ')),
    slotlines: elements(log).flatMap(elements).flatMap(elements).filter((line) => attribute(line, 'class') === 'slot')
      .slice(-4).map((line) => shape(of(line))),
    group: of(choice),
    keys: elements(choice).filter((node) => node.nodeName === 'BUTTON').map(of),
    word: of(word),
    live: (node) => {
      const live = [];
      for (let up = node; up; up = byId.get(up.parentId)) {
        if ((up.properties ?? []).some((p) => p.name === 'live' && p.value.value !== 'off')) {
          live.push(up.role?.value);
        }
      }
      return live;
    },
    shape,
    dump,
  };
}

// Of the transcript's lines (as hearing() gives them) and heard, what is
// heard of each: those heard otherwise than the rules give them from
// their printed text and echoes, each as [printed, heard, to be heard];
// and the kinds of line found.
function misheard(lines, heard) {
  const wrong = [];
  const kinds = new Set();
  lines.forEach((line, n) => {
    const { kind, words } = wordsfor(line.printed);
    kinds.add(kind);
    const due = blanks(`${words ?? line.printed} ${line.echoes}`);
    if (blanks(heard[n]) !== due || (words !== null && kDecoration.test(blanks(heard[n])))) {
      wrong.push([line.printed, heard[n], due]);
    }
  });
  return { wrong, kinds };
}

test('a screen reader hears each question, slot, verdict, pairing, report and the line for dad in words, with the'
  + ' figures printed and none of the decoration, and the right slot heard and named as every other', async (t) => {
  const all = reads(output);
  const first = (fits) => all.findIndex(fits);
  // Each state, the number of lines sent to reach it, and the kinds of
  // line it must show.
  const states = [
    ['a true/false question', 0, ['question']],
    ['after CORRECT', first((read) => /^CORRECT \(/m.test(read.text)), ['question', 'correct']],
    ['after WRONG', first((read) => /^WRONG \(/m.test(read.text)), ['wrong', 'pairing']],
    ['a Level 2 question', first((read) => read.kind === 'choice'), ['report', 'restarting', 'term', 'slot', 'choose']],
    ['the line for dad', first((read) => /Go tell your dad!/.test(read.text)), Object.keys(kWords)],
  ];
  assert.ok(states.every(([, count], n) => n === 0 || count > states[n - 1][1]), `the run's states: ${states}`);
  if (!engine.can.devtools) {
    leftOut(t, `the accessible tree, which its driver cannot read (${kNoTree[engine.name] ?? 'it has no way to'}):`
      + ' what the page\'s markup and style give a screen reader is checked instead');
  }
  await withPage(started.browser, async (opened) => {
    let sent = 0;
    for (const [state, count, kinds] of states) {
      await opened.sendAll(run.slice(sent, count));
      sent = count;
      await opened.keysOn();
      const lines = run.slice(0, count);
      const shown = await opened.transcript();
      assert.ok(shown.textContent === echoed(native(lines, start).output.slice(0, -1), lines),
        `${state}: the transcript's text is not the drill's and the echoes`);
      const page = await opened.evaluate(hearing);
      const marked = misheard(page, page.map((line) => line.heard));
      assert.deepEqual(marked.wrong.slice(0, 5), [], `${state}: lines heard otherwise, by the page's markup and style`
        + ` (${marked.wrong.length} in all)`);
      assert.deepEqual(kinds.filter((kind) => !marked.kinds.has(kind)), [], `${state}: kinds of line not shown`);
      // The question's slots: each heard in one form, whatever was printed
      // after its number, and alike but for its words.
      const slots = page.filter((line) => line.slot !== null).slice(-4);
      const tree = engine.can.devtools ? await accessible(opened) : null;
      if (tree) {
        const found = misheard(page, tree.lines);
        assert.deepEqual(found.wrong.slice(0, 5), [], `${state}: lines heard otherwise, in Chromium's accessible`
          + ` tree (${found.wrong.length} in all)`);
      }
      if (state !== 'a Level 2 question') {
        continue;
      }
      const printed = slots.map((line) => /^\t\[(\d)\]( ?)'(.*)' =\n$/.exec(line.printed));
      assert.deepEqual(printed.map((slot) => slot?.[1]), ['0', '1', '2', '3'], 'the slots printed');
      assert.equal(printed.filter((slot) => slot[2] === '').length, 1, 'the right slot, printed without the blank');
      assert.equal(new Set(slots.map((line) => line.slot)).size, 1, 'the slots\' lines are marked alike');
      const names = printed.map(([, k, , meaning]) => `${k}: ${meaning}`);
      const term = /^'(.*)' =\n$/.exec(page.findLast((line) => wordsfor(line.printed).kind === 'term').printed)[1];
      const keys = await opened.evaluate(slotkeys);
      assert.deepEqual(keys.keys.map((key) => key.name), names, 'the keys\' names');
      assert.equal(new Set(keys.keys.map((key) => key.bare)).size, 1, 'the keys differ beside their words');
      assert.equal(keys.group, term, 'the keys\' group is named by the term');
      if (tree) {
        assert.deepEqual(tree.keys.map((key) => [key?.role?.value, key?.name?.value]), names.map((name) =>
          ['button', name]), 'the keys in Chromium\'s accessible tree');
        assert.deepEqual([tree.group?.role?.value, tree.group?.name?.value], ['group', term], 'the keys\' group');
        assert.equal(new Set(tree.keys.map((key) => JSON.stringify(tree.shape(key)))).size, 1,
          'the keys differ beside their names, in Chromium\'s accessible tree');
        assert.equal(new Set(tree.slotlines.map((line) => JSON.stringify(line))).size, 1,
          'the slots\' lines differ beside their words, in Chromium\'s accessible tree');
        fs.writeFileSync(path.join(artifacts, `${engine.name}_level2_question.axtree.txt`), tree.dump());
      }
    }
  }, { device: desktop, seconds: start });
});

// What the page says beside the transcript at each read of a session that
// printed output for lines, as the rules give it from the transcript: the
// report's words, and under them a heading and the pairings (each its term
// and its line), or null where it says nothing. A block's misses are the
// pairings printed after WRONG since the last report of a block's end (the
// restart key's report leaves them); the run's, counted over the run in the
// order first missed. The words stay until a question is answered. Also
// what the run shows: whether a failed block listed misses made before the
// restart key, the levels of the misses, the terms missed and the order of
// those missed most.
function sayings(printed, lines) {
  const passmark = Number(/\(If (\d+)% correct/.exec(printed)[1]);
  const all = reads(printed);
  const block = [];
  const missed = [];
  const seen = { keptOverRestart: false, levels: new Set(), lastBlock: null };
  let level = 1;
  let said = null;
  let beforeRestart = 0;
  const items = (pairings) => pairings.map(({ term, meaning, times }) =>
    [term, `${term}: ${meaning}${times > 1 ? ` (missed ${times} times)` : ''}`]);
  const saying = (words, heading, pairings) => ({ words, heading: pairings.length > 0 ? heading : '',
    items: items(pairings) });
  const sayings_ = all.map((read, n) => {
    if (n > 0 && all[n - 1].kind !== 'pause') {
      said = null;
    }
    for (const line of read.text.split(/(?<=\n)/)) {
      const pairing = kWords.pairing[0].exec(line);
      const score = kWords.report[0].exec(line);
      if (line.startsWith('Level 1:')) {
        level = 1;
      } else if (line.startsWith('Congratulations: LEVEL UP')) {
        level = 2;
      } else if (pairing) {
        seen.levels.add(level);
        for (const list of [block, missed]) {
          const [, term, meaning] = pairing;
          const known = list.find((m) => m.term === term && m.meaning === meaning);
          if (known) {
            known.times += 1;
          } else {
            list.push({ term, meaning, times: 1 });
          }
        }
      } else if (score && all[n - 1].kind === 'truefalse' && lines[n - 1].startsWith('R')) {
        said = saying('You pressed R: the count of right answers starts again.', '', []);
        beforeRestart = block.length;
      } else if (score) {
        const [, right, asked, percent] = score.map(Number);
        const needed = Math.ceil(asked * passmark / 100);
        said = saying(percent >= passmark ? `${right} right out of ${asked}: Level ${level} is passed!`
          : `${right} right out of ${asked}; ${needed} ${needed === 1 ? 'is' : 'are'} needed. Level ${level} again.`,
        'Terms to practise:', block);
        seen.keptOverRestart ||= percent < passmark && beforeRestart > 0;
        seen.lastBlock = block.length;
        block.length = 0;
        beforeRestart = 0;
      } else if (line.startsWith('Go tell your dad!')) {
        const most = missed.slice().sort((a, b) => b.times - a.times).slice(0, 5);
        said = saying(said?.words ?? '', 'The terms missed most in this run:', most);
        seen.most = most.map((m) => m.term);
      }
    }
    return said;
  });
  seen.missed = missed.map((m) => m.term);
  return { sayings: sayings_, seen };
}

// In the page: what it says beside the transcript, and how: whether it
// shows, its parts, the words, the heading, each pairing listed (its term,
// in bold, and its line), its role and live setting, and the live regions
// around it, which would say it again.
function saidnow() {
  const word = document.getElementById('word');
  return {
    shown: !word.hidden && word.getClientRects().length > 0 && word.closest('[aria-hidden="true"]') === null,
    parts: [...word.children].map((part) => (part.className ? `${part.tagName}.${part.className}` : part.tagName)),
    words: word.querySelector(':scope > p:not(.heading)')?.textContent ?? '',
    heading: word.querySelector(':scope > p.heading')?.textContent ?? '',
    items: [...word.querySelectorAll(':scope > ul > li')].map((item) => [item.querySelector(':scope > b')
      ?.textContent ?? null, item.textContent]),
    role: word.getAttribute('role'),
    live: word.getAttribute('aria-live'),
    around: word.parentElement.closest('[aria-live], [role=log], [role=status], [role=alert]')?.id ?? null,
  };
}

test('at each block\'s end the page lists the pairings missed in the block, at the line for dad the terms missed'
  + ' most in the run, kept with the run, each said once', async (t) => {
  const { sayings: due, seen } = sayings(output, run);
  // What the run must show for the rules to be put to the test.
  const dad = reads(output).findIndex((read) => /Go tell your dad!/.test(read.text));
  assert.ok(dad > 0 && dad < run.length, 'the run reaches the line for dad');
  assert.ok(seen.keptOverRestart, 'a failed block with a miss before the restart key');
  assert.deepEqual([...seen.levels].sort(), [1, 2], 'the levels of the misses');
  assert.ok(seen.missed.length > 5, `more than five terms missed: ${seen.missed}`);
  assert.notDeepEqual(seen.most, seen.missed.slice(0, 5), 'the terms missed most, in the order first missed');
  // The line for dad comes after a block of no miss, whose list it would
  // otherwise stand beside.
  assert.equal(seen.lastBlock, 0, 'misses in the last block before the line for dad');
  // Every read where what is said changes, and the one after.
  const checked = [...new Set(due.flatMap((said, n) => (n > 0 && JSON.stringify(said) !== JSON.stringify(due[n - 1])
    ? [n, n + 1] : [])))].filter((n) => n <= run.length).sort((a, b) => a - b);
  assert.ok(checked.includes(dad) && checked.includes(dad + 1), 'the line for dad is checked');
  // The first read at which a block's words are gone again, once its next
  // question was answered: a reload there, whose replay answers that
  // question at once, must not bring them back.
  const cleared = checked.find((n) => due[n] === null && due[n - 1] !== null);
  assert.ok(cleared > 0, 'words cleared by an answer');
  const expect = (said) => (said === null ? { shown: false, parts: [], words: '', heading: '', items: [] }
    : { shown: true, parts: ['P', ...(said.items.length > 0 ? ['P.heading', 'UL'] : [])], ...said });
  if (!engine.can.devtools) {
    leftOut(t, 'the words\' live region in the accessible tree (Chromium\'s DevTools protocol only)');
  }
  await withPage(started.browser, async (opened) => {
    const compare = async (n, when) => {
      const { role, live, around, ...found } = await opened.evaluate(saidnow);
      assert.deepEqual(found, expect(due[n]), `${when}: what the page says at read ${n}`);
      assert.deepEqual([role, live, around], ['status', 'polite', null], `${when}: said once, politely`);
    };
    let sent = 0;
    for (const n of checked) {
      await opened.sendAll(run.slice(sent, n));
      sent = n;
      await compare(n, 'played');
      if (n === dad) {
        if (engine.can.devtools) {
          const tree = await accessible(opened);
          assert.equal(tree.word?.role?.value, 'status', 'the words\' role in Chromium\'s accessible tree');
          assert.deepEqual(tree.live(tree.word), ['status'], 'the live regions that say the words');
        }
      }
      if (n === dad || n === cleared) {
        await opened.reload();
        await compare(n, 'after a reload');
      }
    }
  }, { device: desktop, seconds: start });
});
