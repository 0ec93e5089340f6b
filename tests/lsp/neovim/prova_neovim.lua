-- Neovim's own client against `compila_scenario lsp`, headless: the
-- set-up of docs/editor/scenario.lua, the exported built-in sources with a
-- planted mistake, an unsaved edit, hover, completion, signature help,
-- inlay hints, symbols and a quick fix applied. Everything the editor
-- received is written as JSON to $RICEVUTO. Exit status 0: every step held.
local cartella = os.getenv('CARTELLA')
local ricevuto = {}

local function fallisci(perche)
  io.stderr:write('FALLITO: ' .. perche .. '\n')
  vim.cmd('cquit 1')
end

local function scrivi_ricevuto()
  local f = io.open(os.getenv('RICEVUTO'), 'w')
  f:write(vim.fn.json_encode(ricevuto))
  f:close()
end

-- Any error of the script itself fails the test instead of leaving Neovim waiting.
local function principale()
-- The mistake planted on disk before the file is opened.
local treno = cartella .. '/Brossalenta_Morla_iR31457-.txt'
local f = io.open(treno, 'rb')
local testo = f:read('*a')
f:close()
testo = testo:gsub('segnale,   10700', 'segnlae,   10700', 1)
f = io.open(treno, 'wb')
f:write(testo)
f:close()

vim.g.compila_scenario = os.getenv('PROGRAMMA')
dofile(os.getenv('CONFIGURAZIONE'))

-- Every publication kept as received.
local pubblicate = {}
local originale = vim.lsp.handlers['textDocument/publishDiagnostics']
vim.lsp.handlers['textDocument/publishDiagnostics'] = function(err, result, ctx, config)
  table.insert(pubblicate, result)
  return originale(err, result, ctx, config)
end

vim.cmd('edit ' .. vim.fn.fnameescape(treno))
local buf = vim.api.nvim_get_current_buf()
if vim.bo[buf].filetype ~= 'scenario' then fallisci('filetype ' .. vim.bo[buf].filetype) end

local function diagnostiche_con(parola)
  for _, d in ipairs(vim.diagnostic.get(buf)) do
    if d.message:find(parola, 1, true) or tostring(d.code) == parola then return d end
  end
end

if not vim.wait(30000, function() return diagnostiche_con('segnlae') ~= nil end, 50) then
  fallisci('nessuna diagnostica per la parola sbagliata')
end
ricevuto.diagnostica = pubblicate[#pubblicate]

local function riga_di(pezzo)
  for i, l in ipairs(vim.api.nvim_buf_get_lines(buf, 0, -1, false)) do
    local c = l:find(pezzo, 1, true)
    if c then return i - 1, c - 1 end
  end
  fallisci('riga non trovata: ' .. pezzo)
end

-- An edit without saving: a station off its 50 m mark (error 8).
local rs, cs = riga_di('stazione,   13450')
vim.api.nvim_buf_set_text(buf, rs, cs + 14, rs, cs + 17, { '455' })
if not vim.wait(30000, function() return diagnostiche_con('8') ~= nil end, 50) then
  fallisci("nessun errore 8 dopo la modifica non salvata")
end
ricevuto.diagnostica_dopo_modifica = pubblicate[#pubblicate]
if vim.bo[buf].modified ~= true then fallisci('il buffer risulta salvato') end

local function chiedi(metodo, params)
  params.textDocument = { uri = vim.uri_from_bufnr(buf) }
  local r = vim.lsp.buf_request_sync(buf, metodo, params, 10000)
  if not r then fallisci('nessuna risposta a ' .. metodo) end
  for _, x in pairs(r) do
    if x.err then fallisci(metodo .. ': ' .. vim.inspect(x.err)) end
    return x.result
  end
  fallisci('risposta vuota a ' .. metodo)
end

local hover = chiedi('textDocument/hover', { position = { line = rs, character = cs + 14 } })
ricevuto.hover = hover
if not (hover and hover.contents.value:find('posizione', 1, true)) then fallisci('hover') end

local firma = chiedi('textDocument/signatureHelp', { position = { line = rs, character = cs + 20 } })
ricevuto.firma = firma
if not (firma and firma.activeParameter == 1) then fallisci('signature help') end

local etichette = chiedi('textDocument/inlayHint',
  { range = { start = { line = rs, character = 0 }, ['end'] = { line = rs + 1, character = 0 } } })
ricevuto.etichette = etichette
if not (etichette and #etichette == 17 and etichette[1].label == 'posizione:') then
  fallisci('inlay hints')
end

local completamento = chiedi('textDocument/completion', { position = { line = rs, character = 0 } })
local trovato = false
for _, i in ipairs(completamento) do trovato = trovato or i.label == 'segnale' end
if not trovato then fallisci('completamento') end

local simboli = chiedi('textDocument/documentSymbol', {})
local stazioni = 0
for _, s in ipairs(simboli) do
  for _, c in ipairs(s.children or {}) do
    if c.name == 'CORNASCO' then stazioni = stazioni + 1 end
  end
end
if stazioni ~= 1 then fallisci('simboli') end

-- The quick fix for the misspelt keyword, applied to the buffer.
local rk, ck = riga_di('segnlae')
local uri = vim.uri_from_bufnr(buf)
local lsp_diagnostiche = {}
for _, p in ipairs(pubblicate) do
  if p.uri == uri then lsp_diagnostiche = p.diagnostics end
end
local azioni = chiedi('textDocument/codeAction', {
  range = { start = { line = rk, character = ck }, ['end'] = { line = rk, character = ck } },
  context = { diagnostics = lsp_diagnostiche },
})
ricevuto.azioni = azioni
if not (azioni and azioni[1] and azioni[1].kind == 'quickfix') then fallisci('code action') end
vim.lsp.util.apply_workspace_edit(azioni[1].edit, 'utf-16')
if not vim.api.nvim_buf_get_lines(buf, rk, rk + 1, false)[1]:find('^segnale,') then
  fallisci('correzione non applicata')
end
if not vim.wait(30000, function() return diagnostiche_con('segnlae') == nil end, 50) then
  fallisci('la diagnostica resta dopo la correzione')
end

scrivi_ricevuto()
end

local ok, errore = pcall(principale)
if not ok then fallisci(tostring(errore)) end
vim.cmd('qall!')
