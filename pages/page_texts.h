#pragma once
// The wizard's fixed texts, the same in both toolkits: window captions,
// headings, labels, button captions and the messages the pages give. UTF-8;
// an "&" marks a button's accelerator letter. Each toolkit's pages take them
// from here and only place them.

#include <string_view>

namespace page_texts {

inline constexpr std::string_view kApplicationTitle = "Ordivex (Beta)";
// The instruction both pages give the folder dialog.
inline constexpr std::string_view kFolderCaption = "Selecione um diretório";
// What the wizard says when the listing would be written into the folder it
// lists (or would hold it): the run is refused before anything is written.
inline constexpr std::string_view kOverlapRefusal =
    "O diretório da listagem não pode ser o diretório listado, nem ficar dentro dele, "
    "nem contê-lo. Escolha outro destino ou outro nome.";
// With "Incluir na estante" on, the listing's name must not be that of the
// shelf's data folder: the run is refused before anything is written.
inline constexpr std::string_view kShelfNameRefusal =
    "Com 'Incluir na estante', o nome 'estante' fica para os dados da estante. Escolha outro nome.";
// A listing of the destination whose search data fails the shelf's checks:
// the shelf is written without it. Around the listing's folder name; the
// reason follows.
inline constexpr std::string_view kShelfRefusalBefore = "A listagem '";
inline constexpr std::string_view kShelfRefusalAfter = "' ficou fora da busca da estante: ";

// The buttons more than one page has.
inline constexpr std::string_view kContinuar = "&Continuar";
inline constexpr std::string_view kSair = "S&air";
inline constexpr std::string_view kSelecionar = "&Selecionar";

// Page 1: the source folder.
namespace source {
inline constexpr std::string_view kCaption = "ORDIVEX - Seleção do diretório a ser listado";
inline constexpr std::string_view kTitle = "Seleção do diretório a ser listado:";
inline constexpr std::string_view kStep = "1/3";
inline constexpr std::string_view kProgramName = "Ordivex";
inline constexpr std::string_view kBeta = "BETA";
inline constexpr std::string_view kWelcome = "Este programa irá lhe ajudar a catalogar o conteúdo de seus backups.";
inline constexpr std::string_view kInstructions =
    "Clique no botão 'Selecionar' e escolha um diretório. Ao término de todas as etapas, será gerado um "
    "documento HTML contendo informações sobre os arquivos e sub-diretórios do diretório escolhido.";
} // namespace source

// Page 2: the listing's settings.
namespace settings {
inline constexpr std::string_view kCaption = "ORDIVEX - Configuração da listagem a ser gerada";
inline constexpr std::string_view kTitle = "Configuração da listagem a ser gerada:";
inline constexpr std::string_view kStep = "2/3";
inline constexpr std::string_view kIntroduction =
    "Defina um nome e um diretório de destino para a listagem a ser gerada. Configure também algumas opções "
    "relacionadas com a exibição de informações e detalhes que deverão ser exibidos na listagem:";
inline constexpr std::string_view kName = "Nome da listagem:";
inline constexpr std::string_view kDestination = "Salvar listagem no seguinte diretório:";
inline constexpr std::string_view kListFiles = "Listar arquivos";
inline constexpr std::string_view kSubFolders = "Adentrar em sub-diretórios";
// Around the depth box: "Para até" N "níveis à partir da raíz."
inline constexpr std::string_view kDepthBefore = "Para até";
inline constexpr std::string_view kDepthAfter = "níveis à partir da raíz.";
// The options beyond these (listing_options.h names them and their line).
inline constexpr std::string_view kMoreOptions = "&Mais opções...";
} // namespace settings

// The dialog of page 2's "Mais opções...".
namespace options {
inline constexpr std::string_view kCaption = "ORDIVEX - Mais opções";
inline constexpr std::string_view kTitle = "Mais opções da listagem:";
inline constexpr std::string_view kOK = "&OK";
inline constexpr std::string_view kCancelar = "&Cancelar";
} // namespace options

// Page 3: the result.
namespace result {
inline constexpr std::string_view kCaption = "ORDIVEX - Geração e visualização da listagem";
inline constexpr std::string_view kTitle = "Geração e visualização da listagem:";
inline constexpr std::string_view kStep = "3/3";
inline constexpr std::string_view kDone = "Concluído!";
inline constexpr std::string_view kExplanation =
    "Foram gerados documentos HTML contendo listagens dos arquivos e/ou sub-diretórios encontrados no "
    "diretório escolhido. Para visualiza-los agora clique no botão 'Visualizar'. Os documentos estarão "
    "disponíveis no local configurado para acessos futuros.";
inline constexpr std::string_view kName = "Nome da listagem:";
inline constexpr std::string_view kLocation = "Local onde se encontram os documentos:";
inline constexpr std::string_view kVisualizar = "&Visualizar";
inline constexpr std::string_view kExplorar = "&Explorar local";
inline constexpr std::string_view kNovaListagem = "&Nova listagem";
} // namespace result

} // namespace page_texts
