(function () {
    "use strict";
    // What the page gives: OPCOES = {pieces, entries, data files, separator,
    // what it searches ("listagem" or "estante")}.
    const PIECES = OPCOES.pecas;
    const ENTRIES = OPCOES.itens;
    const SHOWN_AT_MOST = 300;
    // Entries without a page of their own, by what they are.
    const FILE = -1, FOLDER_WITHOUT_PAGE = -2;

    const input = document.getElementById("busca");
    const state = document.getElementById("estado");
    const list = document.getElementById("resultados");

    // Listing -> {name, label, base, separator}; a listing's search page
    // has one, without name or label, at its own folder.
    const listings = [{ name: "", label: "", base: "", separator: OPCOES.separador }];
    // Folder ID -> [folder as the pages show it, its page from here, listing].
    const folders = [];
    // Searchable pieces: the folded names joined by "\0" and where each starts.
    const pieces = [];
    let loaded = 0, piecesDone = 0, failed = false;
    // Once the data is whole: each folder's place in the pages' order.
    let folderRank = null;

    // Case and accents do not count: lower case, then the marks that
    // decomposition splits off are dropped. ASCII needs only the first step.
    const nonAscii = /[^\x00-\x7F]/;
    const marks = /\p{M}/gu;
    function fold(text) {
        const lower = text.toLowerCase();
        return nonAscii.test(lower) ? lower.normalize("NFD").replace(marks, "") : lower;
    }

    function Piece() {
        this.names = [];
        this.where = [];
        this.link = [];
        this.first = loaded; // its first entry's number in the order read
    }
    let building = new Piece();

    function count(n, one, many) {
        return n.toLocaleString("pt-BR") + " " + (n === 1 ? one : many);
    }

    window.ordivexBusca = Object.freeze({
        lista: function (id, name, label, base, separator) {
            listings[id] = { name: String(name), label: String(label), base: String(base),
                             separator: String(separator) };
        },
        pasta: function (id, path, url, listing) {
            const from = listing === undefined ? 0 : listing;
            folders[id] = [String(path), listings[from].base + String(url), from];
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
        fim: function () {
            const piece = building;
            const keys = new Array(piece.names.length);
            const starts = new Int32Array(piece.names.length + 1);
            let offset = 0;
            for (let k = 0; k < keys.length; ++k) {
                keys[k] = fold(piece.names[k]);
                starts[k] = offset;
                offset += keys[k].length + 1;
            }
            starts[keys.length] = offset;
            piece.keys = keys.join("\0") + "\0";
            piece.starts = starts;
            piece.where = Int32Array.from(piece.where);
            piece.link = Int32Array.from(piece.link);
            pieces.push(piece);
            loaded += keys.length;
            ++piecesDone;
            building = new Piece();
        }
    });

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

    // Every match. While the data loads, the first ones found in the order
    // read; once it is whole, the first in the pages' order: by folder, and
    // within a folder as its page lists them, which is the order read.
    function find(query) {
        const found = [];
        const smallest = new Smallest();
        let total = 0;
        const span = ENTRIES + 1;
        for (const piece of pieces) {
            const starts = piece.starts;
            let k = 0;
            let at = piece.keys.indexOf(query);
            while (at >= 0) {
                while (starts[k + 1] <= at)
                    ++k;
                if (folderRank !== null)
                    smallest.offer(folderRank[piece.where[k]] * span + piece.first + k);
                else if (found.length < SHOWN_AT_MOST)
                    found.push([piece, k]);
                ++total;
                at = piece.keys.indexOf(query, starts[k + 1]);
            }
        }
        if (folderRank !== null) {
            const sorted = smallest.keys.subarray(0, smallest.size).sort();
            for (const key of sorted) {
                const number = key % span;
                let low = 0, high = pieces.length - 1;
                while (low < high) {
                    const middle = (low + high + 1) >> 1;
                    if (pieces[middle].first <= number)
                        low = middle;
                    else
                        high = middle - 1;
                }
                found.push([pieces[low], number - pieces[low].first]);
            }
        }
        return { found: found, total: total };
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
        a.textContent = piece.names[k];
        item.children[2].textContent = folder[0];
        if (listing.name !== "")
            item.lastChild.textContent = listing.label === "" ? listing.name
                                                              : listing.name + " \u00B7 " + listing.label;
        else
            item.lastChild.remove();
        return item;
    }

    function loadingNote() {
        if (failed)
            return " A " + OPCOES.nome + " não pôde ser lida por inteiro.";
        if (piecesDone < PIECES)
            return " (carregando: " + count(loaded, "item", "itens") + " de " +
                   ENTRIES.toLocaleString("pt-BR") + "; a ordem pode mudar)";
        return "";
    }

    function show() {
        const query = fold(input.value.replace(/\0/g, ""));
        if (query === "") {
            list.replaceChildren();
            state.textContent = piecesDone < PIECES && !failed
                ? "Carregando a " + OPCOES.nome + ": " + count(loaded, "item", "itens") + " de " +
                  ENTRIES.toLocaleString("pt-BR") + "…"
                : count(loaded, "item", "itens") + " na " + OPCOES.nome + ". Digite parte de um nome." +
                  loadingNote();
            return;
        }
        const result = find(query);
        const items = document.createDocumentFragment();
        for (const [piece, k] of result.found)
            items.append(resultItem(piece, k));
        list.replaceChildren(items);
        let text;
        if (result.total === 0)
            text = "Nenhum item encontrado.";
        else if (result.total > result.found.length)
            text = "Mostrando " + result.found.length.toLocaleString("pt-BR") + " de " +
                   count(result.total, "item encontrado", "itens encontrados") + ".";
        else
            text = count(result.total, "item encontrado", "itens encontrados") + ".";
        state.textContent = text + loadingNote();
    }

    input.addEventListener("input", show);

    // The pieces are plain scripts, read one after the other: a page opened
    // from a file may not read other files any other way. Between two pieces
    // the page answers; the shown result follows the loading now and then.
    let lastShown = 0;
    function load(n) {
        if (n > PIECES) {
            folderRank = rankFolders();
            document.documentElement.dataset.carregado = "sim";
            show();
            return;
        }
        const script = document.createElement("script");
        script.src = OPCOES.dados + String(n).padStart(4, "0") + ".js";
        script.onload = function () {
            script.remove();
            const now = performance.now();
            if (now - lastShown > 300) {
                lastShown = now;
                show();
            }
            load(n + 1);
        };
        script.onerror = function () {
            failed = true;
            document.documentElement.dataset.carregado = "falhou";
            show();
        };
        document.head.append(script);
    }
    show();
    load(1);
})();
