(function () {
    "use strict";
    // What the page gives: OPCOES = {pieces of names, entries, each piece's
    // first entry (and the count after the last), folder table pieces, the
    // index's bucket bits, the data folder, what it searches ("listagem" or
    // "estante"), separator}. Pieces are plain scripts loaded on demand: a
    // page opened from a file may not read other files any other way.
    const PIECES = OPCOES.pecas;
    const ENTRIES = OPCOES.itens;
    const FIRSTS = OPCOES.inicios;
    const SHOWN_AT_MOST = 300;
    // Entries without a page of their own, by what they are.
    const FILE = -1, FOLDER_WITHOUT_PAGE = -2;
    // The index knows places of three folded characters, each as
    // entry * 256 + position.
    const GRAM = 3, PLACES = 256;
    // What the page keeps of what it loaded, at most: pieces of names, and
    // the index's places as text and as numbers (5 bytes each).
    const KEPT_PIECES = 8, KEPT_INDEX_CHARS = 40e6, KEPT_PLACES = 10e6;
    // Pieces of names loaded at once for the results of one query.
    const PIECES_AT_ONCE = 4;

    const input = document.getElementById("busca");
    const state = document.getElementById("estado");
    const list = document.getElementById("resultados");
    const root = document.documentElement;

    // Listing -> {name, label, base, separator}; a listing's search page
    // has one, without name or label, at its own folder.
    const listings = [{ name: "", label: "", base: "", separator: OPCOES.separador }];
    // Folder ID -> [folder as the pages show it, its page from here, listing];
    // and its first entry: a folder's entries follow one another.
    const folders = [];
    let folderFirst = [];
    // Each folder's place in the pages' order, and the folders in that order.
    let folderRank = null, rankedFolders = null;
    // Entries whose names the index leaves to the page (other scripts).
    let loose = new Float64Array(0);
    let failed = false;

    // Case and accents do not count: lower case, then the marks that
    // decomposition splits off are dropped. ASCII needs only the first step.
    const nonAscii = /[^\x00-\x7F]/;
    const marks = /\p{M}/gu;
    function fold(text) {
        const lower = text.toLowerCase();
        return nonAscii.test(lower) ? lower.normalize("NFD").replace(marks, "") : lower;
    }

    // The characters an indexed name may hold once folded: ASCII, U+FFFD and
    // what the ranges the engine folds (its table, tools/make-fold-table)
    // fold to. A query holding any other can only match the loose entries.
    const indexable = new Uint8Array(65536);
    for (let unit = 0; unit < 0x80; ++unit)
        indexable[unit] = 1;
    indexable[0xFFFD] = 1;
    for (const [first, end] of [[0x00A0, 0x0250], [0x0300, 0x0370], [0x0400, 0x0500]]) {
        for (let code = first; code < end; ++code) {
            const folded = fold(String.fromCharCode(code));
            for (let k = 0; k < folded.length; ++k)
                indexable[folded.charCodeAt(k)] = 1;
        }
    }

    // The index's digits: the last of a number from the first half.
    const DIGITS = "!#$%()*+,-./0123456789:;=?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[]^_`abcdefghijklmnopqrstuvwxyz{|}~", BASE = 44;
    const digit = new Int8Array(128).fill(-1);
    for (let k = 0; k < DIGITS.length; ++k)
        digit[DIGITS.charCodeAt(k)] = k;
    // Numbers in increasing order, each the difference from the one before.
    function decode(text) {
        let count = 0;
        for (let i = 0; i < text.length; ++i)
            if (digit[text.charCodeAt(i)] < BASE)
                ++count;
        const out = new Float64Array(count);
        let value = 0, number = 0, n = 0;
        for (let i = 0; i < text.length; ++i) {
            const d = digit[text.charCodeAt(i)];
            if (d >= BASE) {
                number = number * BASE + (d - BASE);
            } else {
                value += number * BASE + d;
                out[n++] = value;
                number = 0;
            }
        }
        return out;
    }

    // A gram's places as entries and positions, side by side.
    function Places(text) {
        const numbers = decode(text);
        this.entries = new Int32Array(numbers.length);
        this.at = new Uint8Array(numbers.length);
        for (let k = 0; k < numbers.length; ++k) {
            const entry = Math.floor(numbers[k] / PLACES);
            this.entries[k] = entry;
            this.at[k] = numbers[k] - entry * PLACES;
        }
        this.length = numbers.length;
    }
    const NO_PLACES = new Places("");

    function bucketOf(gram) {
        let hash = 0;
        for (let k = 0; k < GRAM; ++k)
            hash = Math.imul(hash ^ gram.charCodeAt(k), 0x9E3779B1);
        return OPCOES.baldes === 0 ? 0 : hash >>> (32 - OPCOES.baldes);
    }

    function Piece() {
        this.names = [];
        this.where = [];
        this.link = [];
    }
    let building = new Piece();
    // Pieces of names by number, the most recently used last.
    const pieces = new Map();
    const loadingPieces = new Map();
    // The index: bucket -> Map gram -> places as text; gram -> places.
    const buckets = new Map();
    const loadingBuckets = new Map();
    let indexChars = 0;
    const placesOf = new Map();
    let placesKept = 0;

    function keep(map, key, value) {
        map.delete(key);
        map.set(key, value);
    }

    window.ordivexBusca = Object.freeze({
        lista: function (id, name, label, base, separator) {
            listings[id] = { name: String(name), label: String(label), base: String(base),
                             separator: String(separator) };
        },
        // The folder table's calls carry the first entry; the pieces' own
        // calls repeat what the table told.
        pasta: function (id, path, url, listing, first) {
            if (first === undefined)
                return;
            folders[id] = [String(path), listings[listing].base + String(url), listing];
            folderFirst[id] = first;
        },
        avulsos: function (numbers) {
            loose = decode(String(numbers));
        },
        indice: function (bucket, grams) {
            const map = new Map();
            for (let k = 0; k + 1 < grams.length; k += 2) {
                map.set(String(grams[k]), String(grams[k + 1]));
                indexChars += grams[k + 1].length;
            }
            buckets.set(bucket, map);
        },
        itens: function (folder, names, subFolders) {
            const first = building.names.length;
            for (let k = 0; k < names.length; ++k) {
                building.names.push(String(names[k]));
                building.where.push(folder);
                building.link.push(FILE);
            }
            for (let k = 0; k + 1 < subFolders.length; k += 2) {
                const own = subFolders[k + 1];
                building.link[first + subFolders[k]] = own >= 0 ? own : FOLDER_WITHOUT_PAGE;
            }
        },
        fim: function (n) {
            // Kept as one string and where each name starts in it: a few
            // objects a piece rather than one a name, for the collector.
            const piece = building, names = piece.names;
            const starts = new Int32Array(names.length + 1);
            let offset = 0;
            for (let k = 0; k < names.length; ++k) {
                starts[k] = offset;
                offset += names[k].length + 1;
            }
            starts[names.length] = offset;
            piece.text = names.join("\0") + "\0";
            piece.nameStarts = starts;
            piece.count = names.length;
            piece.names = null;
            piece.first = FIRSTS[n - 1];
            piece.where = Int32Array.from(piece.where);
            piece.link = Int32Array.from(piece.link);
            keep(pieces, n, piece);
            building = new Piece();
        }
    });

    function nameOf(piece, k) {
        return piece.text.substring(piece.nameStarts[k], piece.nameStarts[k + 1] - 1);
    }

    function loadScript(file) {
        return new Promise(function (resolve, reject) {
            const script = document.createElement("script");
            script.src = OPCOES.dados + file;
            script.onload = function () {
                script.remove();
                resolve();
            };
            script.onerror = function () {
                script.remove();
                reject(new Error(file));
            };
            document.head.append(script);
        });
    }

    function numbered(prefix, n) {
        return prefix + String(n).padStart(4, "0") + ".js";
    }

    // The piece of names numbered n, loaded when not kept.
    function piece(n) {
        const kept = pieces.get(n);
        if (kept !== undefined) {
            keep(pieces, n, kept);
            return Promise.resolve(kept);
        }
        if (!loadingPieces.has(n)) {
            loadingPieces.set(n, loadScript(numbered("dados-", n)).then(function () {
                loadingPieces.delete(n);
                const loaded = pieces.get(n);
                if (loaded === undefined)
                    throw new Error("dados " + n);
                while (pieces.size > KEPT_PIECES)
                    pieces.delete(pieces.keys().next().value);
                return loaded;
            }, function (error) {
                loadingPieces.delete(n);
                throw error;
            }));
        }
        return loadingPieces.get(n);
    }

    // The piece holding entry `entry`: the last whose first is not past it.
    function pieceOf(entry) {
        let low = 1, high = PIECES;
        while (low < high) {
            const middle = (low + high + 1) >> 1;
            if (FIRSTS[middle - 1] <= entry)
                low = middle;
            else
                high = middle - 1;
        }
        return low;
    }

    // The folder of entry `entry`: the last whose first entry is not past it.
    function folderOf(entry) {
        let low = 0, high = folderFirst.length - 1;
        while (low < high) {
            const middle = (low + high + 1) >> 1;
            if (folderFirst[middle] <= entry)
                low = middle;
            else
                high = middle - 1;
        }
        return low;
    }

    function bucket(b) {
        const kept = buckets.get(b);
        if (kept !== undefined) {
            keep(buckets, b, kept);
            return Promise.resolve(kept);
        }
        if (!loadingBuckets.has(b)) {
            loadingBuckets.set(b, loadScript(numbered("indice-", b + 1)).then(function () {
                loadingBuckets.delete(b);
                const loaded = buckets.get(b);
                if (loaded === undefined)
                    throw new Error("indice " + b);
                while (indexChars > KEPT_INDEX_CHARS && buckets.size > 1) {
                    const [oldest, map] = buckets.entries().next().value;
                    for (const text of map.values())
                        indexChars -= text.length;
                    buckets.delete(oldest);
                }
                return loaded;
            }, function (error) {
                loadingBuckets.delete(b);
                throw error;
            }));
        }
        return loadingBuckets.get(b);
    }

    // Every place of a gram, in increasing order.
    function places(gram) {
        const kept = placesOf.get(gram);
        if (kept !== undefined) {
            keep(placesOf, gram, kept);
            return Promise.resolve(kept);
        }
        return bucket(bucketOf(gram)).then(function (map) {
            const text = map.get(gram);
            const found = text === undefined ? NO_PLACES : new Places(text);
            keep(placesOf, gram, found);
            placesKept += found.length;
            while (placesKept > KEPT_PLACES && placesOf.size > 1) {
                const [oldest, numbers] = placesOf.entries().next().value;
                placesKept -= numbers.length;
                placesOf.delete(oldest);
            }
            return found;
        });
    }

    // The indexed entries whose folded name holds `query` (three characters
    // or more, all indexable): its grams at offsets 0, 3, 6... and the last
    // cover every character, so finding each at its offset from one start
    // is finding the query there.
    function indexed(query) {
        const offsets = [];
        for (let at = 0; at + GRAM <= query.length; at += GRAM)
            offsets.push(at);
        if (offsets[offsets.length - 1] !== query.length - GRAM)
            offsets.push(query.length - GRAM);
        return Promise.all(offsets.map(function (at) { return places(query.substr(at, GRAM)); }))
            .then(function (lists) {
                // From the shortest list: the starts it gives, checked in the others.
                let shortest = 0;
                for (let k = 1; k < lists.length; ++k)
                    if (lists[k].length < lists[shortest].length)
                        shortest = k;
                const from = offsets[shortest], first = lists[shortest];
                const entries = new Int32Array(first.length), starts = new Int32Array(first.length);
                let n = 0;
                for (let i = 0; i < first.length; ++i) {
                    if (first.at[i] >= from) {
                        entries[n] = first.entries[i];
                        starts[n++] = first.at[i] - from;
                    }
                }
                for (let k = 0; k < lists.length && n > 0; ++k) {
                    if (k !== shortest)
                        n = keepFound(entries, starts, n, lists[k], offsets[k]);
                }
                // Each entry once, however often it holds the query.
                let m = 0;
                for (let i = 0; i < n; ++i)
                    if (m === 0 || entries[m - 1] !== entries[i])
                        entries[m++] = entries[i];
                return entries.subarray(0, m);
            });
    }

    // Keeps the starts (entry, position) at whose offset `at` the gram of
    // `other` stands; returns how many are kept. Both lists are in order, so
    // one walk does, by leaps through a much longer list.
    function keepFound(entries, starts, n, other, at) {
        const oe = other.entries, oa = other.at, length = other.length;
        let j = 0, kept = 0;
        for (let i = 0; i < n; ++i) {
            const entry = entries[i], want = starts[i] + at;
            if (j < length && (oe[j] < entry || (oe[j] === entry && oa[j] < want))) {
                let step = 1;
                while (j + step < length && (oe[j + step] < entry || (oe[j + step] === entry && oa[j + step] < want)))
                    step *= 2;
                let low = j + (step >> 1) + 1, high = Math.min(j + step, length);
                while (low < high) {
                    const middle = (low + high) >> 1;
                    if (oe[middle] < entry || (oe[middle] === entry && oa[middle] < want))
                        low = middle + 1;
                    else
                        high = middle;
                }
                j = low;
            }
            if (j < length && oe[j] === entry && oa[j] === want) {
                entries[kept] = entry;
                starts[kept++] = starts[i];
            }
        }
        return kept;
    }

    // The pages' byte order of UTF-8 is the order of code points; strings
    // compare by UTF-16 units, which differ from it only where a surrogate
    // meets a unit from U+E000 up.
    function compareText(a, b) {
        const length = Math.min(a.length, b.length);
        for (let i = 0; i < length; ++i) {
            let x = a.charCodeAt(i), y = b.charCodeAt(i);
            if (x === y)
                continue;
            if (x >= 0xD800 && y >= 0xD800) {
                x = x >= 0xE000 ? x - 0x800 : x + 0x2000;
                y = y >= 0xE000 ? y - 0x800 : y + 0x2000;
            }
            return x - y;
        }
        return a.length - b.length;
    }

    // Folders in the pages' order: by listing, then path by path component.
    function rankFolders() {
        const parts = folders.map(function (folder) {
            return folder[0].split(listings[folder[2]].separator);
        });
        const order = folders.map(function (folder, id) { return id; });
        order.sort(function (a, b) {
            if (folders[a][2] !== folders[b][2])
                return folders[a][2] - folders[b][2];
            const x = parts[a], y = parts[b];
            const length = Math.min(x.length, y.length);
            for (let i = 0; i < length; ++i) {
                const c = compareText(x[i], y[i]);
                if (c !== 0)
                    return c;
            }
            return x.length - y.length;
        });
        const rank = new Int32Array(folders.length);
        order.forEach(function (id, place) { rank[id] = place; });
        rankedFolders = Int32Array.from(order);
        return rank;
    }

    // The smallest keys seen, at most SHOWN_AT_MOST of them: a heap with the
    // largest on top, so most matches cost one comparison.
    function Smallest() {
        this.keys = new Float64Array(SHOWN_AT_MOST);
        this.size = 0;
    }
    Smallest.prototype.offer = function (key) {
        const keys = this.keys;
        let at;
        if (this.size < SHOWN_AT_MOST) {
            at = this.size++;
            while (at > 0 && keys[(at - 1) >> 1] < key) {
                keys[at] = keys[(at - 1) >> 1];
                at = (at - 1) >> 1;
            }
            keys[at] = key;
            return;
        }
        if (key >= keys[0])
            return;
        at = 0;
        for (;;) {
            let child = 2 * at + 1;
            if (child >= SHOWN_AT_MOST)
                break;
            if (child + 1 < SHOWN_AT_MOST && keys[child + 1] > keys[child])
                ++child;
            if (keys[child] <= key)
                break;
            keys[at] = keys[child];
            at = child;
        }
        keys[at] = key;
    };
    Smallest.prototype.entries = function () {
        const span = ENTRIES + 1;
        return Array.from(Float64Array.from(this.keys.subarray(0, this.size)).sort(), function (key) { return key % span; });
    };
    function sortKey(entry) {
        return folderRank[folderOf(entry)] * (ENTRIES + 1) + entry;
    }

    // The first SHOWN_AT_MOST of `entries` (increasing) in the pages' order:
    // by folder, and within a folder as its page lists them, which is the
    // order of the entries' numbers.
    function firstShown(entries) {
        if (entries.length <= rankedFolders.length) {
            const smallest = new Smallest();
            for (const entry of entries)
                smallest.offer(sortKey(entry));
            return smallest.entries();
        }
        // Many matches: folder by folder in the pages' order, until enough.
        const shown = [];
        for (let r = 0; r < rankedFolders.length && shown.length < SHOWN_AT_MOST; ++r) {
            const id = rankedFolders[r];
            const end = id + 1 < folderFirst.length ? folderFirst[id + 1] : ENTRIES;
            let low = 0, high = entries.length;
            while (low < high) {
                const middle = (low + high) >> 1;
                if (entries[middle] < folderFirst[id])
                    low = middle + 1;
                else
                    high = middle;
            }
            for (let k = low; k < entries.length && entries[k] < end && shown.length < SHOWN_AT_MOST; ++k)
                shown.push(entries[k]);
        }
        return shown;
    }

    // One result line, cloned from a blank one: names, folders and listings
    // only ever as text, each isolated from what stands beside it.
    const blankItem = (function () {
        const item = document.createElement("li");
        const icon = document.createElement("img");
        icon.className = "ico";
        icon.alt = "";
        const where = document.createElement("span");
        where.className = "pasta";
        const listing = document.createElement("span");
        listing.className = "lista";
        item.append(icon, " ", document.createElement("a"), where, listing);
        return item;
    })();

    function resultItem(piece, k) {
        const link = piece.link[k];
        const folder = folders[piece.where[k]];
        const listing = listings[folder[2]];
        const item = blankItem.cloneNode(true);
        item.firstChild.src = listing.base + (link === FILE ? "res/ImgArq.bmp" : "res/ImgDir.bmp");
        const a = item.children[1];
        a.setAttribute("href", link >= 0 ? folders[link][1] : folder[1]);
        a.textContent = nameOf(piece, k);
        item.children[2].textContent = folder[0];
        if (listing.name !== "")
            item.lastChild.textContent = listing.label === "" ? listing.name
                                                              : listing.name + " \u00B7 " + listing.label;
        else
            item.lastChild.remove();
        return item;
    }

    function count(n, one, many) {
        return n.toLocaleString("pt-BR") + " " + (n === 1 ? one : many);
    }

    // Every query is answered by a search of its own; a newer one stops it.
    let current = 0;

    // Shows the entries (in the pages' order) and the total; `searched` is
    // how many entries the count has gone through, ENTRIES once it is final.
    // The total comes at once, the entries as their pieces of names come,
    // each drawn once all before it are.
    function render(search, query, shown, total, searched) {
        const final = searched >= ENTRIES;
        let text;
        if (total === 0)
            text = final ? "Nenhum item encontrado." : "Nenhum item encontrado até aqui.";
        else if (!final)
            text = "Mostrando " + shown.length.toLocaleString("pt-BR") + " de " +
                   count(total, "item encontrado", "itens encontrados") + " até aqui";
        else if (total > shown.length)
            text = "Mostrando " + shown.length.toLocaleString("pt-BR") + " de " +
                   count(total, "item encontrado", "itens encontrados") + ".";
        else
            text = count(total, "item encontrado", "itens encontrados") + ".";
        if (!final)
            text += " (procurando: " + count(searched, "item", "itens") + " de " +
                    ENTRIES.toLocaleString("pt-BR") + "; o total e a ordem ainda podem mudar)";

        // Each result's line is made as soon as its piece is in, and the
        // piece let go: a few pieces at a time, however scattered the results.
        const numbers = shown.map(pieceOf);
        const lines = new Array(shown.length);
        let drawn = -1, lastDrawn = 0;
        function take(n, piece) {
            for (let i = 0; i < shown.length; ++i)
                if (numbers[i] === n)
                    lines[i] = resultItem(piece, shown[i] - piece.first);
        }
        function draw() {
            let k = 0;
            while (k < shown.length && lines[k] !== undefined)
                ++k;
            if (k === drawn)
                return;
            drawn = k;
            lastDrawn = performance.now();
            const items = document.createDocumentFragment();
            for (let i = 0; i < k; ++i)
                items.append(lines[i]);
            list.replaceChildren(items);
            state.textContent = text;
            // The exact total and the first results: what a reader waits for.
            if (final && (k > 0 || shown.length === 0))
                root.dataset.contada = input.value;
        }
        const missing = [];
        for (const n of new Set(numbers)) {
            const kept = pieces.get(n);
            if (kept !== undefined)
                take(n, kept);
            else
                missing.push(n);
        }
        draw();
        let next = 0;
        function loadNext() {
            if (next >= missing.length || search !== current)
                return Promise.resolve();
            const n = missing[next++];
            return piece(n).then(function (loaded) {
                if (search !== current)
                    return;
                take(n, loaded);
                if (performance.now() - lastDrawn > 50)
                    draw();
                return loadNext();
            });
        }
        const loaders = [];
        for (let k = 0; k < PIECES_AT_ONCE; ++k)
            loaders.push(loadNext());
        return Promise.all(loaders).then(function () {
            if (search !== current)
                return;
            draw();
            if (final)
                root.dataset.respondida = input.value;
        });
    }

    // The folded names of a piece, joined by "\0", with where each starts;
    // kept with the piece when asked (the loose names, read again by every
    // query), not when every piece is read once.
    function keysOf(piece, keepThem) {
        if (piece.keys !== undefined)
            return piece;
        const starts = new Int32Array(piece.count + 1);
        const keys = new Array(piece.count);
        let offset = 0;
        for (let k = 0; k < keys.length; ++k) {
            keys[k] = fold(nameOf(piece, k));
            starts[k] = offset;
            offset += keys[k].length + 1;
        }
        starts[keys.length] = offset;
        const folded = { keys: keys.join("\0") + "\0", starts: starts };
        if (keepThem) {
            piece.keys = folded.keys;
            piece.starts = folded.starts;
        }
        return folded;
    }

    // The names the index cannot answer for, read piece by piece: every
    // entry (a query shorter than a gram) or the loose ones only. The shown
    // results and the count follow as it goes, marked as not final.
    function scan(search, query, found, everything) {
        const smallest = new Smallest();
        for (const entry of found)
            smallest.offer(sortKey(entry));
        let total = found.length;
        let lastShown = performance.now();
        let looseAt = 0;
        const wanted = [];
        if (everything) {
            for (let n = 1; n <= PIECES; ++n)
                wanted.push(n);
        } else {
            for (const entry of loose) {
                const n = pieceOf(entry);
                if (wanted.length === 0 || wanted[wanted.length - 1] !== n)
                    wanted.push(n);
            }
        }
        let searched = ENTRIES - (everything ? ENTRIES : loose.length);
        let step = Promise.resolve();
        wanted.forEach(function (n) {
            step = step.then(function () {
                if (search !== current)
                    return;
                return piece(n).then(function (p) {
                    if (search !== current)
                        return;
                    const folded = keysOf(p, !everything);
                    const keys = folded.keys, starts = folded.starts;
                    if (everything) {
                        let k = 0;
                        let at = keys.indexOf(query);
                        while (at >= 0) {
                            while (starts[k + 1] <= at)
                                ++k;
                            smallest.offer(sortKey(p.first + k));
                            ++total;
                            at = keys.indexOf(query, starts[k + 1]);
                        }
                        searched += p.count;
                    } else {
                        const end = p.first + p.count;
                        for (; looseAt < loose.length && loose[looseAt] < end; ++looseAt) {
                            const k = loose[looseAt] - p.first;
                            if (keys.substring(starts[k], starts[k + 1] - 1).indexOf(query) >= 0) {
                                smallest.offer(sortKey(loose[looseAt]));
                                ++total;
                            }
                            ++searched;
                        }
                    }
                    const now = performance.now();
                    if (now - lastShown > 250 && searched < ENTRIES) {
                        lastShown = now;
                        return render(search, query, smallest.entries(), total, searched);
                    }
                });
            });
        });
        return step.then(function () {
            if (search === current)
                return render(search, query, smallest.entries(), total, ENTRIES);
        });
    }

    function show() {
        const search = ++current;
        delete root.dataset.respondida;
        delete root.dataset.contada;
        const query = fold(input.value.replace(/\0/g, ""));
        if (query === "" || folderRank === null) {
            list.replaceChildren();
            if (failed)
                state.textContent = "A " + OPCOES.nome + " não pôde ser lida por inteiro.";
            else if (folderRank === null)
                state.textContent = "Carregando a " + OPCOES.nome + "…";
            else
                state.textContent = count(ENTRIES, "item", "itens") + " na " + OPCOES.nome +
                                    ". Digite parte de um nome.";
            if (folderRank !== null)
                root.dataset.contada = root.dataset.respondida = input.value;
            return;
        }
        let allIndexable = query.length >= GRAM;
        for (let i = 0; i < query.length && allIndexable; ++i)
            allIndexable = indexable[query.charCodeAt(i)] === 1;
        let answer;
        if (query.length < GRAM) {
            answer = scan(search, query, [], true);
        } else {
            const found = allIndexable ? indexed(query) : Promise.resolve([]);
            answer = found.then(function (entries) {
                if (search !== current)
                    return;
                if (loose.length === 0)
                    return render(search, query, firstShown(entries), entries.length, ENTRIES);
                // The indexed matches at once; the loose names follow.
                return render(search, query, firstShown(entries), entries.length, ENTRIES - loose.length)
                    .then(function () { return scan(search, query, entries, false); });
            });
        }
        answer.catch(function () {
            if (search !== current)
                return;
            failed = true;
            root.dataset.carregado = "falhou";
            list.replaceChildren();
            state.textContent = "A " + OPCOES.nome + " não pôde ser lida por inteiro.";
        });
    }

    input.addEventListener("input", show);

    // The folder table first, piece after piece: then every query can be
    // answered, each loading only what it needs.
    function loadTable(n) {
        if (n > OPCOES.pastas) {
            folderFirst = Float64Array.from(folderFirst);
            folderRank = rankFolders();
            root.dataset.carregado = "sim";
            show();
            return;
        }
        loadScript(numbered("pastas-", n)).then(function () { loadTable(n + 1); }, function () {
            failed = true;
            root.dataset.carregado = "falhou";
            show();
        });
    }
    show();
    loadTable(1);
})();
